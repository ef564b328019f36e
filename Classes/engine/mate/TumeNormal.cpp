// The depth-first mate solver: iterative deepening over odd depths (mate in 1, 3, 5, ...),
// sharing the generators and the mate table with the proof-number search, and the one entry
// point that picks a solver and a budget by level.

#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/hash/SyoHash.h"
#include "engine/mate/TumeBoard.h"
#include "engine/search/BestMove.h"
#include "engine/search/SyoThink.h"

namespace {

// Two mutually recursive searches walk the line: Tume_NormalMax tries the attacker's checks and
// needs one that works, Tume_NormalMin tries the defender's escapes and needs all of them mated.
// Both answer 1 for mate, 2 for no mate and 3 for undecided, and mix these literals with the TUME_
// state constants, so the two sets must keep equal values. They share tumeDepth, which picks the
// work row of each ply, the stack of positions on the current line, and tumeAbort, which makes
// every level unwind with 3 after undoing its move.
constexpr int kInf = SyoThink::TUME_INF;

// Clamps a finite sum to TUME_FINITE_MAX, so that only an infinite operand can give infinity.
int AddFinite(int sum, int v) {
  if (v >= kInf || sum >= kInf) return kInf;
  sum += v;
  return sum > SyoThink::TUME_FINITE_MAX ? SyoThink::TUME_FINITE_MAX : sum;
}

bool IsPawnDrop(const MOVE_TE& m) { return tume::IsDrop(m) && (m.type & 0x0F) == FU; }

}  // namespace

int SyoThink::Tume_Resolve(int attacker, int level) {
  // Row 0 is what the caller plays: nothing of an earlier solve may stay in it.
  ClearBestTumeMove();
  // Levels 4 to 7 differ only in the depth limit, 3, 5, 7 and 9 plies; an unlisted level searches
  // nothing and returns 0.
  switch (level) {
    case 0: return Tume_ResolvePDS(attacker, -1, -1, 1);
    case 1: return Tume_ResolvePDS(attacker, 70000, -1, 1);
    case 2: return Tume_ResolvePDS(attacker, 20000, -1, 0);
    case 3: return Tume_ResolvePDS(attacker, 3000, -1, 0);
    case 4: return Tume_NormalResolve(attacker, 3, 0);
    case 5: return Tume_NormalResolve(attacker, 5, 0);
    case 6: return Tume_NormalResolve(attacker, 7, 0);
    case 7: return Tume_NormalResolve(attacker, 9, 0);
    default: tumeNodeCount = 0; return 0;
  }
}

int SyoThink::Tume_NormalResolve(int attacker, int maxDepth, int /*flag*/) {
  tumeDepth = 0;
  tumeNodeCount = 0;
  tumeNodeLimit = tumeNormalNodeLimit;
  tumeAbort = 0;
  tumeCut = 0;
  SetAttacker(attacker);
  const auto start = std::chrono::steady_clock::now();
  hashLink->Hash_StackClear();
  int p = 2, d = 2;
  // Depths are odd because the attacker moves first and last: depth 3 is check, escape, check,
  // then a test that no escape is left. Results of shallower rounds stay in the mate table and
  // order the moves of the next.
  for (int depth = 1; depth <= maxDepth; depth += 2) {
    char trace[64];
    std::snprintf(trace, sizeof trace, "反復深化=%d\n", depth);
    const int r = Tume_NormalMax(depth, &p, &d, 0);
    if (tumeAbort) {
      tumeCut = 1;
      return 3;
    }
    if (r != 3) return r;
    // The clock is read only between rounds, so a long round can overrun the three seconds; within
    // a round only a stop request or the node limit ends the search.
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(3)) return 3;
  }
  return 3;
}

// dropSquare is the square of the interposing piece the defender has just dropped, or 0 for none.
int SyoThink::Tume_NormalMax(int depth, int* p, int* d, int dropSquare) {
  SyoHash* h = hashLink;
  const int A = tumeAttacker;
  ++tumeNodeCount;
  ++tumeNodeTotal;
  if (StopRequested() || (tumeNodeLimit != -1 && tumeNodeCount >= tumeNodeLimit)) tumeAbort = 1;
  if (tumeAbort || depth < 0 || !RoomToMove()) return 3;

  int sp = 1, sd = 1;
  int state = h->Hash_TumeExist(A, A, &sp, &sd);
  if (state != TUME_PROVED && state != TUME_DISPROVED) {
    int np = 1, nd = 1;
    const int near = h->Hash_NearTumeExist(A, A, &np, &nd);
    // A dominating entry counts only when it decides the node; otherwise p and d start from the
    // exact lookup's numbers.
    if (near == TUME_PROVED || near == TUME_DISPROVED) state = near;
  }
  if (state == TUME_PROVED || state == TUME_DISPROVED) {
    // Below the root the verdict is enough. A proved root also needs a move to play, so if the
    // entry yields no legal one, control falls through and the search finds it.
    if (state == TUME_DISPROVED || tumeDepth != 0) return state;
    // A proof the table already holds for the root: its move goes into row 0 like any other.
    const TUME_ENTRY* e = h->Hash_GetTumeEntry(h->Hash_Get(A));
    MOVE_TE m = g_ZeroMove;
    if (e && h->Hash_Move2MoveTe(e->move[A != 0], &m) && IsMove(m, A)) {
      SetBestTumeMove(&m, 0);
      return state;
    }
  }
  *p = sp;
  *d = sd;
  // A repeated position counts as a failure for the attacker. The test must precede the push
  // below, or the node would find itself.
  if (h->Hash_IsStack(A)) {
    tumeCut = 1;
    return 2;
  }

  MOVE_TE* moves = tumeMoveWork[tumeDepth];
  int* pn = tumePnWork[tumeDepth];
  int* dn = tumeDnWork[tumeDepth];
  const int n = MoveOuteGenerater(moves, pn, dn);
  // Must come before n is read: a list that overflowed also sets tumeAbort, and its count proves
  // nothing.
  if (tumeAbort) return 3;
  if (n == -1) {
    SetBestTumeMove(&moves[0], tumeDepth);
    *p = 0;
    *d = kInf;
    h->Hash_TumeRecordValue(A, A, SyoHash::TumeResult(TUME_PROVED, 0, kInf), &moves[0]);
    return 1;
  }
  if (n == 0) {
    *p = kInf;
    *d = 0;
    h->Hash_TumeRecordValue(A, A, SyoHash::TumeResult(TUME_DISPROVED, kInf, 0), nullptr);
    return 2;
  }
  if (depth == 0) {
    *p = PDnMin(pn, n);
    *d = PDnSum(dn, n);
    h->Hash_TumeRecordValue(A, A, SyoHash::TumeResult(TUME_UNKNOWN, *p, *d), nullptr);
    return 3;
  }

  // The most promising check first: smallest proof, then largest disproof.
  BubSortRev(dn, moves, n, pn);
  // The main key is sorted last, so the order set by the first sort survives among equal proofs
  // only if this sort is stable.
  BubSort(pn, moves, n, dn);
  h->Hash_StackPush(A);
  int result = TUME_DISPROVED;
  int minProof = kInf, sumDisproof = 0;
  MOVE_TE best = g_ZeroMove;
  for (int i = 0; i < n; ++i) {
    const MOVE_TE move = moves[i];
    const int keep = dropSquare != 0 && move.to == dropSquare ? 1 : 0;
    TumeMake(move, keep);
    ++tumeDepth;
    int cp = *p, cd = *d;
    const int r = Tume_NormalMin(depth - 1, &cp, &cd, IsPawnDrop(move) ? 1 : 0);
    --tumeDepth;
    pn[i] = cp;
    dn[i] = cd;
    TumeUnmake(move, keep);
    if (tumeAbort) {
      h->Hash_StackPop(A);
      return 3;
    }
    if (r == 1) {
      *p = 0;
      *d = kInf;
      SetBestTumeMove(&move, tumeDepth);
      best = move;
      result = TUME_PROVED;
      break;
    }
    if (r != 1 && keep) {
      // Taking the piece just dropped failed with the piece going back to the defender;
      // search the same capture again as an ordinary one. Also when it was only undecided:
      // within a depth limit the hand the attacker is denied is what leaves the mate
      // beyond the horizon, and the ordinary capture may mate within it.
      dropSquare = 0;
      // Repeats the same index; with dropSquare now 0, keep cannot be set again, so each node
      // retries at most once.
      --i;
      continue;
    }
    if (r == 3) {
      // One undecided check rules out a disproof. Undecided children with (proof, disproof) of (3,
      // 2) and (5, 4) give the node 3 and 6; refuted checks add nothing.
      result = TUME_UNKNOWN;
      if (cp < minProof) minProof = cp;
      sumDisproof = AddFinite(sumDisproof, cd);
    }
  }
  h->Hash_StackPop(A);
  if (result == TUME_DISPROVED) {
    *p = kInf;
    *d = 0;
  } else if (result == TUME_UNKNOWN) {
    *p = minProof;
    *d = sumDisproof;
  }
  h->Hash_TumeRecordValue(A, A, SyoHash::TumeResult(result, *p, *d),
                          result == TUME_PROVED ? &best : nullptr);
  return result;
}

// pawnDrop is 1 when the check just played was a pawn drop, which may not give mate at once.
int SyoThink::Tume_NormalMin(int depth, int* p, int* d, int pawnDrop) {
  SyoHash* h = hashLink;
  const int A = tumeAttacker, Df = tumeDefender;
  ++tumeNodeCount;
  ++tumeNodeTotal;
  if (StopRequested() || (tumeNodeLimit != -1 && tumeNodeCount >= tumeNodeLimit)) tumeAbort = 1;
  if (tumeAbort || !RoomToMove()) return 3;

  int sp = 1, sd = 1;
  int state = h->Hash_TumeExist(A, Df, &sp, &sd);
  if (state != TUME_PROVED && state != TUME_DISPROVED) {
    int np = 1, nd = 1;
    const int near = h->Hash_NearTumeExist(A, Df, &np, &nd);
    if (near == TUME_PROVED || near == TUME_DISPROVED) state = near;
  }
  if (state == TUME_PROVED || state == TUME_DISPROVED) return state;
  *p = sp;
  *d = sd;
  if (h->Hash_IsStack(Df)) {
    tumeCut = 1;
    return 2;
  }

  MOVE_TE* moves = tumeMoveWork[tumeDepth];
  int* pn = tumePnWork[tumeDepth];
  int* dn = tumeDnWork[tumeDepth];
  const int n = MoveEscapeGenerater(moves, pn, dn, 0);
  if (tumeAbort) return 3;
  // With n at 0, tumeEscapeMated separates two cases. If it is 0 there was no escape at all, so a
  // pawn drop fails; if it is 2, two escapes existed and both are known mates, so the drop is
  // legal and the node is proved.
  if (n == -1 || (n == 0 && pawnDrop && tumeEscapeMated == 0)) {
    *p = kInf;
    *d = 0;
    h->Hash_TumeRecordValue(A, Df, SyoHash::TumeResult(TUME_DISPROVED, kInf, 0), nullptr);
    return 2;
  }
  if (n == 0) {
    *p = 0;
    *d = kInf;
    h->Hash_TumeRecordValue(A, Df, SyoHash::TumeResult(TUME_PROVED, 0, kInf), nullptr);
    return 1;
  }
  if (depth < 1) {
    *p = PnSum(moves, pn, n);
    *d = PDnMin(dn, n);
    h->Hash_TumeRecordValue(A, Df, SyoHash::TumeResult(TUME_UNKNOWN, *p, *d), nullptr);
    return 3;
  }

  // The most stubborn escape first: smallest disproof, then largest proof.
  BubSortRev(pn, moves, n, dn);
  BubSort(dn, moves, n, pn);
  unsigned char* dropMark = tumeDropMark[tumeDepth];
  // The row is reused by sibling nodes, so old marks must go. Only the first drop searched on a
  // square passes it on as dropSquare; later drops there get 0.
  std::memset(dropMark, 0, 256);
  h->Hash_StackPush(Df);
  int result = TUME_PROVED;
  for (int i = 0; i < n; ++i) {
    const MOVE_TE move = moves[i];
    int dropSquare = 0;
    if (tume::IsDrop(move) && !dropMark[move.to]) {
      dropMark[move.to] = 1;
      dropSquare = move.to;
    }
    TumeMake(move, 0);
    ++tumeDepth;
    int cp = *p, cd = *d;
    const int r = Tume_NormalMax(depth - 1, &cp, &cd, dropSquare);
    --tumeDepth;
    pn[i] = cp;
    dn[i] = cd;
    TumeUnmake(move, 0);
    if (tumeAbort) {
      h->Hash_StackPop(Df);
      return 3;
    }
    if (r == 2) {
      pn[i] = kInf;
      dn[i] = 0;
      result = TUME_DISPROVED;
      break;
    }
    // One undecided escape already prevents a proof at this depth, so the rest are left unsearched
    // with the numbers the generator gave them. Board moves with proofs 0 (mated), 4 (undecided)
    // and 1 (unsearched) sum to 5.
    if (r == 3) {
      result = TUME_UNKNOWN;
      break;
    }
    pn[i] = 0;
    dn[i] = kInf;
    SetBestTumeMove(&move, tumeDepth);
  }
  h->Hash_StackPop(Df);
  if (result == TUME_PROVED) {
    *p = 0;
    *d = kInf;
  } else if (result == TUME_DISPROVED) {
    *p = kInf;
    *d = 0;
  } else {
    *p = PnSum(moves, pn, n);
    *d = PDnMin(dn, n);
  }
  // No move is stored for a defender node, even when it is refuted.
  h->Hash_TumeRecordValue(A, Df, SyoHash::TumeResult(result, *p, *d), nullptr);
  return result;
}
