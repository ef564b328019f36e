// Proof-number mate search: iterative deepening on the two thresholds over an AND/OR tree
// whose attacker nodes try checks and whose defender nodes try escapes, every result cached
// in the mate table so that later passes and later solves start from what is known.

#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/hash/SyoHash.h"
#include "engine/mate/TumeBoard.h"
#include "engine/mate/TumeLookup.h"
#include "engine/search/BestMove.h"
#include "engine/search/SyoThink.h"

namespace {

constexpr int kInf = SyoThink::TUME_INF;

bool IsPawnDrop(const MOVE_TE& m) { return tume::IsDrop(m) && (m.type & 0x0F) == FU; }

// A settled node carries the numbers of its result whatever its children's add up to: a
// defender whose uncounted drops keep a finite minimum is still proved, and a proved child
// left with a finite disproof would be chosen again and again by the disproof side, each time
// answering from the table without a change.
void Settle(int state, int* P, int* D) {
  if (state == TUME_PROVED) {
    *P = 0;
    *D = kInf;
  } else if (state == TUME_DISPROVED) {
    *P = kInf;
    *D = 0;
  }
}

}  // namespace

void SyoThink::TumeWorkClear() {
  std::memset(tumeMoveWork, 0, sizeof tumeMoveWork);
  std::memset(tumePnWork, 0, sizeof tumePnWork);
  std::memset(tumeDnWork, 0, sizeof tumeDnWork);
  std::memset(tumeTargetWork, 0, sizeof tumeTargetWork);
  std::memset(tumeDropMark, 0, sizeof tumeDropMark);
  tumeEscapeMated = 0;
}

int SyoThink::Tume_ResolvePDS(int attacker, int64_t nodeLimit, int timeLimit, int verbose) {
  tumeDepth = 0;
  tumeNodeCount = 0;
  SetAttacker(attacker);
  tumeNodeLimit = nodeLimit;
  tumeAbort = 0;
  tumeCut = 0;
  hashLink->Hash_StackClear();
  const auto start = std::chrono::steady_clock::now();
  int tp = 1, td = 1;
  for (int pass = 0; tp != 0 && td != 0; ++pass) {
    if (verbose) {
      char trace[64];
      std::snprintf(trace, sizeof trace, "反復深化=%d\n", pass);
    }
    const int r = Tume_PDSMax(&tp, &td, 0);
    // A stop (spent budget or a request from outside) settles nothing, whatever the root's
    // numbers read when it came.
    if (tumeAbort) {
      tumeCut = 1;
      return 3;
    }
    if (r != 3) return r;
    if (tp >= kInf || td >= kInf) return 3;
    if (td < tp)
      ++td;
    else
      ++tp;
    if (timeLimit > 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(timeLimit))
      return 3;
  }
  return 3;
}

int SyoThink::Tume_PDSMax(int* p, int* d, int dropSquare) {
  SyoHash* h = hashLink;
  const int A = tumeAttacker;
  ++tumeNodeCount;
  ++tumeNodeTotal;
  if ((tumeNodeLimit != -1 && tumeNodeCount >= tumeNodeLimit) || StopRequested()) {
    tumeAbort = 1;
    *p = kInf;
    *d = 0;
    return 2;
  }

  const tume::Lookup look = tume::LookUp(h, A, A);
  int sp = look.exactProof, sd = look.exactDisproof;
  const int exact = look.exact;
  if (exact == TUME_PROVED && tumeDepth == 0) {
    const TUME_ENTRY* e = h->Hash_GetTumeEntry(h->Hash_Get(A));
    MOVE_TE m = g_ZeroMove;
    if (e && h->Hash_Move2MoveTe(e->move[A != 0], &m) && IsMove(m, A)) {
      SetBestTumeMove(&m, 0);
      *p = 0;
      *d = kInf;
      return 1;
    }
  } else if (exact != TUME_NONE && exact != TUME_UNKNOWN) {
    *p = sp;
    *d = sd;
    return exact;
  }
  const int near = look.near;
  if (near == TUME_DISPROVED || (near == TUME_PROVED && tumeDepth != 0)) {
    *p = look.nearProof;
    *d = look.nearDisproof;
    return near;
  }
  if (*p <= sp && *d <= sd) {
    *p = sp;
    *d = sd;
    return 3;
  }
  if (h->Hash_IsStack(A) || h->HashIsNearStack(A, A) || tumeDepth >= TUME_PDS_DEPTH ||
      !RoomToMove()) {
    tumeCut = 1;
    *p = kInf;
    *d = 0;
    return 2;
  }

  MOVE_TE* moves = tumeMoveWork[tumeDepth];
  int* pn = tumePnWork[tumeDepth];
  int* dn = tumeDnWork[tumeDepth];
  const int n = MoveOuteGenerater(moves, pn, dn);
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

  h->Hash_StackPush(A);
  int floor = sp;
  MOVE_TE best = g_ZeroMove;
  bool haveBest = false;
  for (;;) {
    if (tumeAbort) {
      h->Hash_StackPop(A);
      return 3;
    }
    int P = PDnMin(pn, n);
    int D = PDnSum(dn, n);
    int state = 0;
    if (P == 0 || D == 0) {
      state = D == 0 ? TUME_DISPROVED : TUME_PROVED;
    } else if (P >= kInf || (*d <= D && *p <= P)) {
      state = TUME_UNKNOWN;
    }
    if (state != 0) {
      Settle(state, &P, &D);
      *p = P;
      *d = D;
      h->Hash_TumeRecordValue(A, A, SyoHash::TumeResult(state, P, D), haveBest ? &best : nullptr);
      h->Hash_StackPop(A);
      return state;
    }
    if (P > floor) floor = P;
    const int i = SelectChild(pn, dn, n, floor, nullptr, nullptr, 0);
    if (i < 0) {
      // No child can be entered: report the numbers as they stand rather than loop.
      *p = P;
      *d = D;
      h->Hash_StackPop(A);
      return 3;
    }
    if (D < *d && !(dn[i] < pn[i] && P < *p))
      ++dn[i];
    else
      ++pn[i];
    const int savedP = pn[i], savedD = dn[i];
    const MOVE_TE move = moves[i];
    const int keep = dropSquare != 0 && move.to == dropSquare ? 1 : 0;
    const int pawnDrop = IsPawnDrop(move) ? 1 : 0;
    TumeMake(move, keep);
    ++tumeDepth;
    int r = Tume_PDSMin(&pn[i], &dn[i], pawnDrop);
    --tumeDepth;
    TumeUnmake(move, keep);
    if (r == 2 && keep) {
      // Taking the piece just dropped failed with the piece going back to the defender's
      // hand; try it once more as an ordinary capture, which gives the attacker the piece.
      pn[i] = savedP;
      dn[i] = savedD;
      TumeMake(move, 0);
      ++tumeDepth;
      r = Tume_PDSMin(&pn[i], &dn[i], pawnDrop);
      --tumeDepth;
      TumeUnmake(move, 0);
      dropSquare = 0;
    }
    if (r == 1) {
      SetBestTumeMove(&move, tumeDepth);
      best = move;
      haveBest = true;
    }
  }
}

int SyoThink::Tume_PDSMin(int* p, int* d, int pawnDrop) {
  SyoHash* h = hashLink;
  const int A = tumeAttacker, Df = tumeDefender;
  ++tumeNodeCount;
  ++tumeNodeTotal;
  if ((tumeNodeLimit != -1 && tumeNodeCount >= tumeNodeLimit) || StopRequested()) {
    tumeAbort = 1;
    *p = kInf;
    *d = 0;
    return 2;
  }

  const tume::Lookup look = tume::LookUp(h, A, Df);
  const int sp = look.exactProof, sd = look.exactDisproof;
  if (look.exact != TUME_NONE && look.exact != TUME_UNKNOWN) {
    *p = sp;
    *d = sd;
    return look.exact;
  }
  if (look.near == TUME_PROVED || look.near == TUME_DISPROVED) {
    *p = look.nearProof;
    *d = look.nearDisproof;
    return look.near;
  }
  if (*p <= sp && *d <= sd) {
    *p = sp;
    *d = sd;
    return 3;
  }
  if (h->Hash_IsStack(Df) || h->HashIsNearStack(A, Df) || tumeDepth > TUME_PDS_DEPTH - 1 ||
      !RoomToMove()) {
    tumeCut = 1;
    *p = kInf;
    *d = 0;
    return 2;
  }
  const int AK = tume::KingSquare(*this, A);
  if (AK >= 0 && kikiNum[Df][AK] > 0 && IsAttacked(AK, Df)) {
    // The check just given left the attacker's own king open.
    *p = kInf;
    *d = 0;
    h->Hash_TumeRecordValue(A, Df, SyoHash::TumeResult(TUME_DISPROVED, kInf, 0), nullptr);
    return 2;
  }

  MOVE_TE* moves = tumeMoveWork[tumeDepth];
  int* pn = tumePnWork[tumeDepth];
  int* dn = tumeDnWork[tumeDepth];
  const int n = MoveEscapeGenerater(moves, pn, dn, 0);
  if (tumeAbort) return 3;
  // No escape after a pawn drop is the forbidden pawn-drop mate, unless escapes exist and the
  // table knows every one of them is mated.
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

  unsigned char* dropMark = tumeDropMark[tumeDepth];
  std::memset(dropMark, 0, 256);
  h->Hash_StackPush(Df);
  int pending[TUME_MOVE_MAX];
  int m = 0;
  int floor = sd;
  for (;;) {
    int P = m == 0 ? PnSum(moves, pn, n) : _PnSum(moves, pn, n, pending, m);
    int D = _DnMin(moves, dn, n, pending, m);
    if (tumeAbort) {
      h->Hash_StackPop(Df);
      return 3;
    }
    int state = 0;
    // An escape with disproof 0 refutes the check even when the proof sum leaves it out (a
    // second drop onto one square, or a drop where the attacker covers the square better):
    // left undecided, the node would answer its parent with the same numbers each time it is
    // entered, and the parent would enter it again and again.
    if (D == 0) {
      state = TUME_DISPROVED;
    } else if (P == 0) {
      state = TUME_PROVED;
    } else if (P >= kInf) {
      state = TUME_DISPROVED;
      D = 0;
    } else if (*p <= P && *d <= D) {
      state = TUME_UNKNOWN;
    }
    if (state != 0) {
      Settle(state, &P, &D);
      *p = P;
      *d = D;
      h->Hash_TumeRecordValue(A, Df, SyoHash::TumeResult(state, P, D), nullptr);
      h->Hash_StackPop(Df);
      return state;
    }
    if (D > floor) floor = D;
    const int i = SelectChild(dn, pn, n, floor, moves, pending, m);
    if (i < 0) {
      *p = P;
      *d = D;
      h->Hash_StackPop(Df);
      return 3;
    }
    if (P < *p && !(pn[i] < dn[i] && D < *d))
      ++pn[i];
    else
      ++dn[i];
    const MOVE_TE move = moves[i];
    int dropSquare = 0;
    if (tume::IsDrop(move) && !dropMark[move.to]) {
      dropMark[move.to] = 1;
      dropSquare = move.to;
    }
    TumeMake(move, 0);
    ++tumeDepth;
    const int r = Tume_PDSMax(&pn[i], &dn[i], dropSquare);
    --tumeDepth;
    TumeUnmake(move, 0);
    if (dropSquare != 0 && r == 3) pending[m++] = i;
    if (r == 1) {
      SetBestTumeMove(&move, tumeDepth);
      for (int k = 0; k < m; ++k) {
        if (pending[k] != i) continue;
        for (int j = k + 1; j < m; ++j) pending[j - 1] = pending[j];
        --m;
        break;
      }
    }
  }
}
