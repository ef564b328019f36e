// The principal-variation search of the two strongest levels. Moves come in stages from the
// ordering generators, best guesses first, with a cap on how many a node may take; each move
// costs a depth that falls with how likely such a move is to be played; a pass is offered at
// every ply below the root; positions on the current line are marked in the table, so a
// repetition scores at once; leaves are evaluated only after a move of the searching side
// (odd plies); and near the root a new best move is vetoed when the mate solver finds a forced
// mate against the side that played it.

#include <cstring>

#include "engine/eval/EvalTables.h"
#include "engine/hash/SyoHash.h"
#include "engine/search/BestMove.h"
#include "engine/search/SyoThink.h"

namespace {

int PvsNode(SyoThink* t, int side, int alpha, int beta, float depth, const SERCH_WORK* work);

bool IsNull(const MOVE_TE& m) { return m.from == NULL_POS; }

}  // namespace

int SyoThink::PVS_max(int alpha, int beta, float depth, const SERCH_WORK* work) {
  return PvsNode(this, 0, alpha, beta, depth, work);
}

int SyoThink::PVS_min(int alpha, int beta, float depth, const SERCH_WORK* work) {
  return PvsNode(this, 1, alpha, beta, depth, work);
}

int SyoThink::IsBadMove(int atPly, const MOVE_TE& move) const {
  if (atPly != 0) return 0;
  for (int k = 0; k < badMoveCount && k < THINK_BAD_MOVE_MAX; ++k) {
    const MOVE_TE& b = badMove[k];
    if (b.from == move.from && b.to == move.to && b.nari == move.nari) return 1;
  }
  return 0;
}

int SyoThink::IsRootTumiCheck(const MOVE_TE& move, int attacker) {
  if (ply > 1 || ply < 0) return 0;
  int64_t budget = 30000;
  if (ply == 1) {
    // One ply down only a king already in some danger is worth the solver's time.
    if (Safe_Value(!attacker) >= 0) return 0;
    budget = 3000;
  }
  const int at = ply;
  hashLink->Hash_Move(&move, 0, nullptr);
  const uint64_t key = hashLink->Hash_Get(attacker);
  const uint32_t dai0 = hashLink->daiBit[0], dai1 = hashLink->daiBit[1];
  for (int k = 0; k < tumiMemoCount; ++k) {
    const TUMI_MEMO& e = tumiMemo[k];
    if (e.key == key && e.dai[0] == dai0 && e.dai[1] == dai1 && e.attacker == attacker) {
      hashLink->Hash_ReMove(&move, 0, nullptr);
      return e.mate;
    }
  }
  SyoBan::Move(move, 0);
  ++ply;
  ++rootTumiCheck[at];
  SetAttacker(attacker);
  const int r = Tume_ResolvePDS(attacker, budget, -1, 0);
  mateNodeCount += tumeNodeCount;
  --ply;
  if (r == 1) ++rootTumiFound[at];
  SyoBan::ReMove(move, 0);
  hashLink->Hash_ReMove(&move, 0, nullptr);
  // An answer cut short by a stop is no answer to keep.
  if (tumiMemoCount < TUMI_MEMO_SIZE && !StopRequested()) {
    tumiMemo[tumiMemoCount++] = TUMI_MEMO{key, {dai0, dai1}, attacker, r == 1 ? 1 : 0};
  }
  return r == 1 ? 1 : 0;
}

int SyoThink::MoveSelectGenerater(int player, float depth, int examined, CREATE_INDEX* index) {
  MOVE_TE* list = moveList[ply];
  uint32_t* bits = movedBit[ply];
  if (IsTumi(!player)) {
    index->stage = STAGE_IN_CHECK;
    return MoveCreate_Escape(list, bits, player);
  }
  const int cap = ply == 0 ? 64 : ply == 1 ? 32 : ply <= 3 ? 24 : 20;
  if (cap - examined <= 0) {
    index->stage = STAGE_DONE;
    return 0;
  }
  if (index->stage == STAGE_ALL_AT_ONCE) {
    index->stage = STAGE_DONE;
    return MoveCreate_All(list, bits, player, cap - examined, depth);
  }
  while (index->stage < STAGE_ALL_AT_ONCE) {
    int n = 0;
    switch (index->stage) {
      case 0:
        index->stage = 1;
        n = MoveCreate_HashBest(list, bits, player);
        break;
      case 1:
        index->stage = 4;
        n = MoveCreate_BeforeGet(list, bits, player);
        break;
      case 4:
        index->stage = 2;
        n = ply > 0 ? MoveCreate_Null(list, bits) : 0;
        break;
      case 2:
        index->stage = 3;
        n = MoveCreate_AbsGet(list, bits, player);
        break;
      case 3:
        index->stage = 5;
        n = MoveCreate_ForceMove(list, bits, player);
        break;
      case 5:
        index->stage = 6;
        n = MoveCreate_OtherMove(list, bits, player);
        break;
      case 6:
        index->stage = 7;
        n = MoveCreate_BigGetEscape(list, bits, player, depth);
        break;
      case 7:
        index->stage = 8;
        n = MoveCreate_Tesuzi(list, bits, player);
        break;
      case 8:
        index->stage = 9;
        n = MoveCreate_Attack(list, bits, player);
        break;
      case 9:
        index->stage = 10;
        n = MoveCreate_Defence(list, bits, player);
        break;
      case 10:
        index->stage = 12;
        n = MoveCreate_OuteNoDamage(list, bits, player, depth);
        break;
      case 12:
        index->stage = 13;
        n = MoveCreate_OuteDamage(list, bits, player, depth);
        break;
      case 13:
        index->stage = 14;
        n = MoveCreate_KikiCut(list, bits, player);
        break;
      case 14:
        index->stage = STAGE_DONE;
        n = MoveCreate_Etc(list, bits, player, cap - examined, depth);
        break;
      default: index->stage = STAGE_DONE; break;
    }
    if (n > 0) return n;
  }
  index->stage = STAGE_DONE;
  return 0;
}

namespace {

int PvsNode(SyoThink* t, int side, int alpha, int beta, float depth, const SERCH_WORK* work) {
  SyoHash* hash = t->hashLink;
  const SERCH_WORK w = work ? *work : SERCH_WORK{0, 0, 2};
  if (t->StopRequested()) return side == 0 ? alpha : beta;
  const int ply = t->ply;
  const int lost = side == 0 ? ply - VALUE_WINDOW : VALUE_WINDOW - ply;  // side to move lost
  const int sideSign = side == 0 ? 1 : -1;

  MOVE_TE capture;
  if (t->KingCapture(side, &capture, 0)) {
    hash->Hash_RecordValue(&capture, -lost, depth, static_cast<int>(HASH_FLAG_ALL << 2) | side);
    return -lost;
  }
  // Leaves only after a move of the searching side; the last ply of the work areas is a leaf
  // whatever depth is left (recaptures and safe checks cost so little that a line can run on).
  if ((depth <= 0.0f && (ply & 1)) || ply >= THINK_PLY_MAX - 1) {
    return t->NodeValue(side, alpha, beta);
  }
  // Two passes in a row: nothing more to learn from this line.
  if (ply >= 1 && IsNull(t->pathMove[ply]) && IsNull(t->pathMove[ply - 1])) {
    return t->NodeValue((ply & 1) ? side : !side, alpha, beta);
  }
  if (hash->Hash_Exist(alpha, beta, depth, side)) return hash->Hash_NodeValue(side);
  if (hash->Hash_CheckHorizon(side)) return -sideSign * VALUE_HORIZON;
  if (hash->Hash_CheckFlag(side, HASH_FLAG_PATH)) return sideSign * VALUE_REPETITION;
  if (!IsNull(t->pathMove[ply]) && hash->Hash_CheckFlag(!side, HASH_FLAG_PATH)) {
    return sideSign * VALUE_REPETITION;
  }

  hash->Hash_RecordFlag(side, HASH_FLAG_PATH);
  CREATE_INDEX index;
  index.stage = (side == 0 ? beta == VALUE_WINDOW : alpha == -VALUE_WINDOW) ? STAGE_ALL_AT_ONCE : 0;
  std::memset(t->movedBit[ply], 0, sizeof(t->movedBit[ply]));
  MOVE_TE* list = t->moveList[ply];
  int n = t->MoveSelectGenerater(side, depth, 0, &index);
  if (n == 0) {
    // The generators found nothing; the exact rules may still find a reply.
    n = t->LegalFallback(list, side);
    index.stage = STAGE_DONE;
  }
  if (n == 0) {
    hash->Hash_ClearFlag(side, HASH_FLAG_PATH);
    hash->Hash_RecordValue(&g_NullMove, lost, depth, static_cast<int>(HASH_FLAG_ALL << 2) | side);
    return lost;
  }
  if (n == 1 && ply == 0 && !IsNull(list[0])) {
    SetBestMove(&list[0], 0);
    hash->Hash_ClearFlag(side, HASH_FLAG_PATH);
    return 0;
  }

  MOVE_TE best = g_ZeroMove;
  const int worst = side == 0 ? -VALUE_WINDOW : VALUE_WINDOW;
  int bestValue = worst;
  int examined = 0;
  bool first = true;
  uint32_t lastFlags = 0;
  uint32_t flag = HASH_FLAG_ALL;
  bool aborted = false;
  int pos = 0;
  while (pos < n) {
    const MOVE_TE m = list[pos];
    ++examined;
    const uint32_t flags = t->Prob_GetFlag(m, t->pathMove[ply].to, 1);
    const float reduction = t->Prob_GetValue(flags, m, n);
    int v;
    if ((ply > 1 && (flags & 0x400000u)) || t->IsBadMove(ply, m)) {
      v = -sideSign * VALUE_NOT_SEARCHED;
    } else {
      t->MakeMove(m);
      ++t->ply;
      t->pathMove[t->ply] = m;
      ++t->nodeCount;
      const float d = depth - reduction;
      SERCH_WORK child = w;
      if (first || bestValue == worst || d <= 1.0f) {
        v = side == 0 ? t->PVS_min(alpha, beta, d, &child) : t->PVS_max(alpha, beta, d, &child);
      } else if (side == 0) {
        child.nullWindow = 1;
        child.kind = 1;
        v = t->PVS_min(alpha, alpha + 1, d, &child);
        if (alpha < v && v < beta && v != -VALUE_HORIZON && !t->StopRequested()) {
          ++t->researchCount;
          ++s_Failed;
          child.nullWindow = 0;
          child.kind = 2;
          v = t->PVS_min(v, beta, d, &child);
        }
      } else {
        child.nullWindow = 1;
        child.kind = 1;
        v = t->PVS_max(beta - 1, beta, d, &child);
        if (alpha < v && v < beta && v != VALUE_HORIZON && !t->StopRequested()) {
          ++t->researchCount;
          ++s_Failed;
          child.nullWindow = 0;
          child.kind = 2;
          v = t->PVS_max(alpha, v, d, &child);
        }
      }
      --t->ply;
      t->UnmakeMove(m);
      first = false;
      if (t->StopRequested()) {
        aborted = true;
        break;
      }
    }
    // At the root a pass is searched (it tells the search what the opponent threatens) but
    // is never the move to play.
    if (ply == 0 && IsNull(m)) {
      ++pos;
      continue;
    }
    bool stop = false;
    if (side == 0 ? v > bestValue : v < bestValue) {
      const int vp = side == 0 ? v - t->BadStile(m) + t->FallCalc(m, 0, ply)
                               : v + t->BadStile(m) - t->FallCalc(m, 1, ply);
      const bool better = side == 0 ? vp > bestValue : vp < bestValue;
      const bool decided = side == 0 ? vp < -VALUE_MATE_DECIDED : vp > VALUE_MATE_DECIDED;
      if (better && (decided || lastFlags == 0 || t->IsRootTumiCheck(m, !side) == 0)) {
        SetBestMove(&m, ply);
        best = m;
        bestValue = vp;
        if (side == 0) {
          if (vp > alpha) alpha = vp;
        } else {
          if (vp < beta) beta = vp;
        }
        const uint32_t cut = side == 0 ? HASH_FLAG_MAX_CUT : HASH_FLAG_MIN_CUT;
        if (alpha >= beta) {
          if (index.stage <= STAGE_DONE) all_cut += n - pos - 1;
          flag = cut;
          stop = true;
        } else if (side == 0 ? vp > VALUE_MATE_STOP : vp < -VALUE_MATE_STOP) {
          flag = cut;
          stop = true;
        } else {
          lastFlags = flags;
        }
      }
    }
    if (stop) break;
    ++pos;
    if (pos == n && index.stage <= STAGE_ALL_AT_ONCE) {
      n = t->MoveSelectGenerater(side, depth, examined, &index);
      pos = 0;
    }
  }

  if (aborted) {
    // Nothing of an unfinished node is stored; its mark goes with it.
    hash->Hash_ClearFlag(side, HASH_FLAG_PATH);
    return bestValue;
  }
  if (w.nullWindow == 0) t->killerMove[ply] = best;
  if ((ply == 1 || ply == 2) && !t->firstBestSet[ply - 1]) {
    t->firstBestMove[ply - 1] = best;
    t->firstBestSet[ply - 1] = 1;
  }
  hash->Hash_ClearFlag(side, HASH_FLAG_PATH);
  if (w.nullWindow == 1 || ply <= 1) flag = HASH_FLAG_NULL_WINDOW;
  if (examined > 5 && ply <= 1) flag |= HASH_FLAG_WIDE;
  hash->Hash_RecordValue(&best, bestValue, depth, static_cast<int>(flag << 2) | side);
  const int stage = index.stage - 1;
  if (stage >= 0 && stage < 32) ++s_SerchNumber[stage];
  return bestValue;
}

}  // namespace
