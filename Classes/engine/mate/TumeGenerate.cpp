// The two move generators of the mate solvers: the attacker's checks and the defender's
// escapes, each move paired with the proof and disproof numbers the mate table already knows
// for the position after it.

#include <cstring>

#include "base/Log.h"
#include "engine/hash/SyoHash.h"
#include "engine/mate/TumeBoard.h"
#include "engine/mate/TumeLookup.h"
#include "engine/search/SyoThink.h"

using tume::AttackedAfter;
using tume::KingSquare;
using tume::Reaches;

namespace {

constexpr int kInf = SyoThink::TUME_INF;

// Appends a move with its numbers, or refuses when the list is full: the solve then stops
// (the caller's numbers stay undecided) instead of writing past the work area.
bool Append(SyoThink* t, MOVE_TE* moves, int* proofs, int* disproofs, int* n, const MOVE_TE& m,
            int p, int d) {
  if (*n >= SyoThink::TUME_MOVE_MAX) {
    if (!t->tumeAbort)
      LogLine("mate search: more than %d moves at one node; the solve stops undecided",
              SyoThink::TUME_MOVE_MAX);
    t->tumeAbort = 1;
    return false;
  }
  moves[*n] = m;
  proofs[*n] = p;
  disproofs[*n] = d;
  ++*n;
  return true;
}

// Pawns, bishops and rooks always promote when they may: declining never gives a check the
// promoted piece could not.
int CheckPromotion(int code, int from, int to) {
  int r = SyoBan::IsNari(code, from, to);
  const int base = code & 0x1F;
  if (r == 1 && (base == FU || base == KAKU || base == HI)) r = 2;
  return r;
}

// The moves a generator has kept, each with the table key and hand word of the position after
// it, waiting for their table verdicts. The verdicts are read in the order the moves were
// offered, as if each had been asked at once; gathering them first lets the table's cache
// misses overlap. A generator settles the list before anything that depends on how many moves
// it has listed or on a verdict.
class ChildBatch {
 public:
  static constexpr int kCapacity = 32;

  ChildBatch(SyoHash* h, int side, int player) : h_(h), side_(side != 0), player_(player) {}

  bool Full() const { return count_ == kCapacity; }
  int Count() const { return count_; }

  void Add(const MOVE_TE& move) {
    Item& it = items_[count_++];
    it.move = move;
    const uint64_t key = h_->hashKey;
    const uint32_t hands[2] = {h_->daiBit[0], h_->daiBit[1]};
    h_->Hash_Move(&move, 0, nullptr);
    it.key = h_->Hash_Get(player_);
    it.hand = h_->daiBit[side_];
    h_->hashKey = key;
    h_->daiBit[0] = hands[0];
    h_->daiBit[1] = hands[1];
    h_->Hash_TumePrefetch(it.key);
  }

  // Hands each move and its table answer to `take` in order until it returns false; the list
  // is empty afterwards. Returns whether every move was taken.
  template <class Take>
  bool Settle(Take&& take) {
    const int count = count_;
    count_ = 0;
    for (int k = 0; k < count; ++k)
      if (!take(items_[k].move, tume::LookUpKey(h_, side_, items_[k].key, items_[k].hand)))
        return false;
    return true;
  }

 private:
  struct Item {
    MOVE_TE move;
    uint64_t key;
    uint32_t hand;
  };
  SyoHash* h_;
  int side_;
  int player_;
  int count_ = 0;
  Item items_[kCapacity];
};

// Whether `from` is within a knight's jump of `to` (at most one column and two rows away): the
// only squares a stepping piece attacks `to` from.
bool Near(int from, int to) {
  const int dc = (to & 0x0F) - (from & 0x0F), dr = (to >> 4) - (from >> 4);
  return dc >= -1 && dc <= 1 && dr >= -2 && dr <= 2;
}

// Near, or on one of the eight lines through `to`: the only squares any piece attacks it from.
bool NearOrInLine(int from, int to) {
  const int dc = (to & 0x0F) - (from & 0x0F), dr = (to >> 4) - (from >> 4);
  if (dc >= -1 && dc <= 1 && dr >= -2 && dr <= 2) return true;
  return dc == 0 || dr == 0 || dc == dr || dc == -dr;
}

// Whether a stepping piece on `from` has a move that lands Near `to`: its moves go at most one
// column and two rows.
bool StepsNear(int from, int to) {
  const int dc = (to & 0x0F) - (from & 0x0F), dr = (to >> 4) - (from >> 4);
  return dc >= -2 && dc <= 2 && dr >= -4 && dr <= 4;
}

// Table verdict on a check: -1 known mate, 0 known failure, 1 generate (with the numbers the
// table has for it, else (1, 1)).
int CheckVerdict(const tume::Lookup& look, int* proof, int* disproof) {
  *proof = 1;
  *disproof = 1;
  if (look.exact == TUME_PROVED) return -1;
  if (look.exact == TUME_DISPROVED) return 0;
  if (look.near == TUME_PROVED || look.near == TUME_DISPROVED) {
    *proof = look.nearProof;
    *disproof = look.nearDisproof;
    return look.near == TUME_PROVED ? -1 : 0;
  }
  if (look.exact == TUME_UNKNOWN) {
    *proof = look.exactProof;
    *disproof = look.exactDisproof;
  }
  return 1;
}

// Table verdict on an escape: -1 known refutation, 0 known mate, 1 generate. A stored result
// for the same board with a dominating hand counts as for checks: a proof made with no more
// in the attacker's hand still mates, a refutation made with more still refutes.
int EscapeVerdict(const tume::Lookup& look, int* proof, int* disproof) {
  *proof = 1;
  *disproof = 1;
  if (look.exact == TUME_PROVED) return 0;
  if (look.exact == TUME_DISPROVED) return -1;
  if (look.near == TUME_PROVED || look.near == TUME_DISPROVED) {
    *proof = look.nearProof;
    *disproof = look.nearDisproof;
    return look.near == TUME_PROVED ? 0 : -1;
  }
  if (look.exact == TUME_UNKNOWN) {
    *proof = look.exactProof;
    *disproof = look.exactDisproof;
  }
  return 1;
}

}  // namespace

void SyoThink::TumeMake(const MOVE_TE& move, int keepOwner) {
  hashLink->Hash_Move(&move, keepOwner, nullptr);
  Move(move, keepOwner);
}

void SyoThink::TumeUnmake(const MOVE_TE& move, int keepOwner) {
  ReMove(move, keepOwner);
  hashLink->Hash_ReMove(&move, keepOwner, nullptr);
}

int SyoThink::CheckMyTumi(const MOVE_TE& move, int attacker) const {
  const int defender = 1 - attacker;
  const int kingIndex = ouIndex[defender] & 0x3F;
  const int king = move.index == kingIndex ? move.to : KingSquare(*this, defender);
  if (king < 0) return 0;
  return AttackedAfter(*this, king, attacker, move) ? 1 : 0;
}

int SyoThink::MoveOuteGenerater(MOVE_TE* moves, int* proofs, int* disproofs) {
  const int A = tumeAttacker, D = tumeDefender;
  const int K = KingSquare(*this, D);
  if (K < 0) return 0;
  const int AK = KingSquare(*this, A);
  const bool attackerInCheck = AK >= 0 && kikiNum[D][AK] > 0;
  int n = 0;
  unsigned char dest[64];
  MOVE_TE m;

  // Checks wait in `batch` for their table verdicts. Settling returns -1 when one is a known
  // mate (written into moves[0]), else 0; a check is listed unless the table knows it fails.
  ChildBatch batch(hashLink, A, D);
  auto settle = [&]() -> int {
    const bool all = batch.Settle([&](const MOVE_TE& move, const tume::Lookup& look) {
      int p, d;
      const int verdict = CheckVerdict(look, &p, &d);
      if (verdict == -1) {
        moves[0] = move;
        return false;
      }
      if (verdict == 1) Append(this, moves, proofs, disproofs, &n, move, p, d);
      return true;
    });
    return all ? 0 : -1;
  };
  // Returns -1 when a known mate was found, else 0; a move is kept when it checks (asked
  // exactly when `exact`) and leaves the attacker's king safe.
  auto consider = [&](int i, int to, int nari, bool exact, bool pinRisk) -> int {
    m = g_ZeroMove;
    SetMoveTe(&m, i, to, nari);
    if (exact && !AttackedAfter(*this, K, A, m)) return 0;
    if (AK >= 0 && (pinRisk || attackerInCheck) && AttackedAfter(*this, AK, D, m)) return 0;
    if (batch.Full() && settle() < 0) return -1;
    batch.Add(m);
    return 0;
  };

  // Whether sq lies on one of the king's eight lines with nothing between them.
  auto Uncovers = [&](int sq, int king) {
    const int dc = (sq & 0x0F) - (king & 0x0F), dr = (sq >> 4) - (king >> 4);
    if (!(dc == 0 || dr == 0 || dc == dr || dc == -dr)) return false;
    const int dir = GetAddDir(king, sq);
    for (int t = king + dir; t != sq; t += dir)
      if (ban[t] != 0) return false;
    return true;
  };

  bool handDone[64] = {};
  for (int i = 3; i <= 40; ++i) {
    // A full list ends the search for checks; while the waiting ones cannot fill it, the count
    // is not needed yet.
    if (n + batch.Count() >= TUME_MOVE_MAX) {
      if (settle() < 0) return -1;
      if (n >= TUME_MOVE_MAX) break;
    }
    const int pos = komaPos[i];
    if (pos == KOMA_POS_NONE) continue;
    const int code = komaType[i] & 0x3F;
    if (((code >> 5) & 1) != A || (code & 0x0F) == ISHI) continue;
    if (Uty_IsBanIn(pos)) {
      // Only a piece standing between the king and a slider of its own side, with nothing
      // else between, can uncover a check; any other piece checks from its destination or
      // not at all.
      bool onLine = false, pinRisk = false;
      if (Uncovers(pos, K))
        for (int k = 0; k < kikiNum[A][pos] && !onLine; ++k)
          onLine = compute_value2(kikiType[A][pos][k]) &&
                   GetAddDir(K, kikiPos[A][pos][k]) == GetAddDir(K, pos) &&
                   tume::Reaches(*this, kikiType[A][pos][k], kikiPos[A][pos][k], K, pos);
      // A stepping piece (promoted or not) checks only from a square next to the king or a
      // knight's jump from it; a slider also from the king's lines.
      const bool slides = compute_value2(code);
      if (!onLine && !slides && !StepsNear(pos, K)) continue;
      for (int k = 0; k < kikiNum[D][pos] && !pinRisk; ++k)
        pinRisk = compute_value2(kikiType[D][pos][k]);
      const int count = MoveGenerater(code, pos, dest);
      for (int k = 0; k < count; ++k) {
        const int T = dest[k];
        if (!onLine && !(slides ? NearOrInLine(T, K) : Near(T, K))) continue;
        const int r = CheckPromotion(code, pos, T);
        if (T == K) {
          if (settle() < 0) return -1;
          moves[0] = g_ZeroMove;
          SetMoveTe(&moves[0], i, T, r != 0 ? 1 : 0);
          return -1;
        }
        if (!onLine) {
          if (r != 2 && Reaches(*this, code, T, K, pos) && consider(i, T, 0, false, pinRisk) < 0)
            return -1;
          if (r != 0 && Reaches(*this, code | NARI_BIT, T, K, pos) &&
              consider(i, T, 1, false, pinRisk) < 0)
            return -1;
        } else {
          if (r != 0 && consider(i, T, 1, true, pinRisk) < 0) return -1;
          if (r != 2 && consider(i, T, 0, true, pinRisk) < 0) return -1;
        }
      }
      continue;
    }
    // In hand: the squares from which a piece of this kind would attack the king are those a
    // piece of the same kind and the defender's colour reaches from the king's square.
    if (handDone[code]) continue;
    handDone[code] = true;
    const int mirror = (code & 0x0F) | (D ? UPPER_BIT : 0);
    const int count = MoveGenerater(mirror, K, dest);
    for (int k = 0; k < count; ++k) {
      const int T = dest[k];
      if (ban[T] != 0 || !IsMoveArea(code, T) || IsNifu(code, T)) continue;
      // Pawn drops are refused here only by the two-pawn and dead-square rules: a drop that
      // mates is refused where the defender has no escape, and one that another defender can
      // take is a check like any other.
      if (consider(i, T, 0, false, false) < 0) return -1;
    }
  }
  return settle() < 0 ? -1 : n;
}

void SyoThink::CheckTargetPos(int king, unsigned char* squares, int* count, int* dropFlag) {
  const int A = tumeAttacker;
  const int c = kikiNum[A][king];
  bool allSliders = true, anySlider = false;
  for (int k = 0; k < c; ++k) {
    const bool s = compute_value2(kikiType[A][king][k]);
    allSliders = allSliders && s;
    anySlider = anySlider || s;
  }
  *count = 0;
  *dropFlag = 0;
  if (c >= 2 && !anySlider) return;  // a double check by stepping pieces: only the king moves
  const bool interpose = c == 1 || allSliders;
  auto add = [&](int sq) {
    if (*count >= static_cast<int>(sizeof tumeTargetWork)) return;
    for (int k = 0; k < *count; ++k)
      if (squares[k] == sq) return;
    squares[(*count)++] = static_cast<unsigned char>(sq);
  };
  unsigned char dest[64];
  for (int k = 0; k < c; ++k) {
    const int from = kikiPos[A][king][k];
    const int code = kikiType[A][king][k];
    add(from);
    if (!interpose || !compute_value2(code)) continue;
    if ((code & 0x1F) == KYO) {
      const int n = MoveGenerater(code, from, dest);
      for (int j = 0; j < n; ++j)
        if (dest[j] != king) add(dest[j]);
    } else {
      const int dir = GetAddDir(from, king);
      for (int t = from + dir; t != king && Uty_IsBanIn(t); t += dir) add(t);
    }
    *dropFlag = 1;
  }
}

int SyoThink::MoveEscapeGenerater(MOVE_TE* moves, int* proofs, int* disproofs, int keepRefuted) {
  const int A = tumeAttacker, D = tumeDefender;
  tumeEscapeMated = 0;
  const int K = KingSquare(*this, D);
  if (K < 0 || kikiNum[A][K] == 0 || !IsAttacked(K, A)) return -1;
  int n = 0;
  unsigned char dest[64];
  MOVE_TE m;

  // Escapes wait in `batch` for their table verdicts. Settling returns -1 when one is a known
  // refutation and refutations end the list, else 0; known mates are counted, not listed.
  ChildBatch batch(hashLink, A, A);
  auto settle = [&]() -> int {
    const bool all = batch.Settle([&](const MOVE_TE& move, const tume::Lookup& look) {
      int p, d;
      const int verdict = EscapeVerdict(look, &p, &d);
      if (verdict == 0) {
        ++tumeEscapeMated;
        return true;
      }
      if (verdict == -1 && !keepRefuted) return false;
      Append(this, moves, proofs, disproofs, &n, move, p, d);
      return true;
    });
    return all ? 0 : -1;
  };
  auto offer = [&](const MOVE_TE& move) -> int {
    if (batch.Full() && settle() < 0) return -1;
    batch.Add(move);
    return 0;
  };

  // The king steps to squares the attacker does not cover (x-ray behind the king included).
  const int kingIndex = ouIndex[D] & 0x3F;
  const int kingCode = komaType[kingIndex] & 0x3F;
  const int steps = MoveGenerater(kingCode, K, dest);
  for (int k = 0; k < steps; ++k) {
    if (kikiNum[A][dest[k]] != 0) continue;
    m = g_ZeroMove;
    SetMoveTe(&m, kingIndex, dest[k], 0);
    if (offer(m) < 0) return -1;
  }

  int targets = 0, dropFlag = 0;
  CheckTargetPos(K, tumeTargetWork, &targets, &dropFlag);
  MOVE_TE onto[2 * KIKI_LIST_MAX];
  for (int x = 0; x < targets; ++x) {
    if (n + batch.Count() >= TUME_MOVE_MAX) {
      if (settle() < 0) return -1;
      if (n >= TUME_MOVE_MAX) break;
    }
    const int count = move_regist(tumeTargetWork[x], onto);
    for (int k = 0; k < count; ++k)
      if (offer(onto[k]) < 0) return -1;
    if (x != 0 || !dropFlag) continue;
    // Drops interpose once, from the first target on: each kind in hand on every empty target
    // the defender already covers (elsewhere the attacker takes the piece for nothing).
    bool kindDone[64] = {};
    for (int i = 40; i >= 3; --i) {
      const int pos = komaPos[i];
      if (pos == KOMA_POS_NONE || Uty_IsBanIn(pos)) continue;
      const int code = komaType[i] & 0x3F;
      if (((code >> 5) & 1) != D || (code & 0x0F) == ISHI || kindDone[code]) continue;
      kindDone[code] = true;
      for (int y = 0; y < targets; ++y) {
        const int X = tumeTargetWork[y];
        if (ban[X] != 0 || kikiNum[D][X] == 0 || !IsPut(code, X)) continue;
        m = g_ZeroMove;
        SetMoveTe(&m, i, X, 0);
        if (CheckMyTumi(m, A)) continue;
        if (offer(m) < 0) return -1;
      }
    }
  }
  return settle() < 0 ? -1 : n;
}

// The defender's board moves other than the king's onto one target square.
int SyoThink::move_regist(int square, MOVE_TE* moves) {
  const int A = tumeAttacker, D = tumeDefender;
  unsigned char seen[KIKI_LIST_MAX];
  int seenCount = 0, n = 0;
  for (int k = 0; k < kikiNum[D][square]; ++k) {
    const int from = kikiPos[D][square][k];
    const int code = kikiType[D][square][k];
    if (ban[from] != code || (code & 0x0F) == OU) continue;
    if (!Reaches(*this, code, from, square, -1)) continue;  // an x-ray entry
    bool dup = false;
    for (int j = 0; j < seenCount && !dup; ++j) dup = seen[j] == from;
    if (dup) continue;
    seen[seenCount++] = static_cast<unsigned char>(from);
    const int i = static_cast<int>(banInfo[from] & 0xFF);
    const int r = IsNari2(code, from, square);
    for (int promote = 1; promote >= 0; --promote) {
      if (promote ? r == 0 : r == 2) continue;
      MOVE_TE m = g_ZeroMove;
      SetMoveTe(&m, i, square, promote);
      if (CheckMyTumi(m, A)) continue;
      moves[n++] = m;
    }
  }
  return n;
}
