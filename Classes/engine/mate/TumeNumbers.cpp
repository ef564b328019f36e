// Proof and disproof numbers of a node from its children's, and the choice of the child to
// expand next.
//
// Sums stop at TUME_FINITE_MAX: many children each with a finite number are still a finite
// amount of work, and reading their sum as infinity would turn "hard" into "impossible" (a
// defender with many costly escapes recorded as refuted, or a node whose children all look
// infinite on one side and finite on the other, which no child selection can ever enter).
// Only a child that is itself infinite makes the sum infinite.

#include "engine/search/SyoThink.h"

namespace {

constexpr int kInf = SyoThink::TUME_INF;

int AddFinite(int sum, int v) {
  if (v >= kInf) return kInf;
  sum += v;
  return sum > SyoThink::TUME_FINITE_MAX ? SyoThink::TUME_FINITE_MAX : sum;
}

bool IsDrop(const MOVE_TE& m) { return !Uty_IsBanIn(m.from); }

// Whether the pending interposition list holds a child other than i dropping onto sq.
bool PendingOther(const MOVE_TE* moves, const int* pending, int m, int i, int sq) {
  for (int k = 0; k < m; ++k)
    if (pending[k] != i && moves[pending[k]].to == sq) return true;
  return false;
}

bool Pending(const int* pending, int m, int i) {
  for (int k = 0; k < m; ++k)
    if (pending[k] == i) return true;
  return false;
}

}  // namespace

int SyoThink::PDnMin(const int* numbers, int n) {
  int v = kInf;
  for (int i = 0; i < n; ++i)
    if (numbers[i] < v) v = numbers[i];
  return v;
}

int SyoThink::PDnSum(const int* numbers, int n) {
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    sum = AddFinite(sum, numbers[i]);
    if (sum >= kInf) return kInf;
  }
  return sum;
}

// Drops onto one square are one interposition: only the first counts, and only where the
// defender covers the square at least as well as the attacker (elsewhere the attacker takes
// the piece for nothing).
int SyoThink::PnSum(const MOVE_TE* moves, const int* proofs, int n) {
  // Squares whose first drop has been counted (few: the squares between checker and king).
  unsigned char counted[TUME_MOVE_MAX];
  int squares = 0;
  auto seen = [&](int sq) {
    for (int k = 0; k < squares; ++k)
      if (counted[k] == sq) return true;
    return false;
  };
  int sum = 0;
  bool any = false, skipped = false;
  for (int i = 0; i < n; ++i) {
    if (proofs[i] >= kInf) return kInf;
    if (IsDrop(moves[i])) {
      const int sq = moves[i].to;
      if (seen(sq) || kikiNum[tumeDefender][sq] < kikiNum[tumeAttacker][sq]) {
        skipped = true;
        continue;
      }
      counted[squares++] = static_cast<unsigned char>(sq);
    }
    sum = AddFinite(sum, proofs[i]);
    any = true;
  }
  if (any || !skipped) return sum;
  // Only drops onto badly covered squares: count each square's first drop after all.
  squares = 0;
  sum = 0;
  for (int i = 0; i < n; ++i) {
    if (IsDrop(moves[i])) {
      if (seen(moves[i].to)) continue;
      counted[squares++] = moves[i].to;
    }
    sum = AddFinite(sum, proofs[i]);
  }
  return sum;
}

int SyoThink::_PnSum(const MOVE_TE* moves, const int* proofs, int n, const int* pending,
                     int m) const {
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    if (IsDrop(moves[i]) && PendingOther(moves, pending, m, i, moves[i].to)) continue;
    if (proofs[i] >= kInf) return kInf;
    sum = AddFinite(sum, proofs[i]);
  }
  return sum;
}

int SyoThink::_DnMin(const MOVE_TE* moves, const int* disproofs, int n, const int* pending,
                     int m) const {
  if (m == 0) return PDnMin(disproofs, n);
  int v = kInf;
  for (int i = 0; i < n; ++i) {
    if (IsDrop(moves[i]) && !Pending(pending, m, i)) continue;
    if (disproofs[i] == 0) return 0;
    if (disproofs[i] < v) v = disproofs[i];
  }
  return v;
}

int SyoThink::SelectChild(const int* first, const int* second, int n, int floor,
                          const MOVE_TE* moves, const int* pending, int m) {
  int best = -1, bestFirst = kInf, bestSecond = kInf;
  for (int i = 0; i < n; ++i) {
    if (moves && m > 0 && IsDrop(moves[i]) && PendingOther(moves, pending, m, i, moves[i].to))
      continue;
    int v = first[i];
    if (v != 0 && v < floor) v = floor;
    if (v >= kInf) continue;
    if (v < bestFirst || (v == bestFirst && second[i] < bestSecond)) {
      best = i;
      bestFirst = v;
      bestSecond = second[i];
    }
  }
  return best;
}
