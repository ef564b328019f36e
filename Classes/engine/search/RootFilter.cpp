// Root moves that walk back into the game's earlier positions, one random legal move, and the
// plain iterative alpha-beta search over the ordering generators.

#include <cstdlib>
#include <cstring>

#include "engine/game/GameGlobals.h"
#include "engine/hash/SyoHash.h"
#include "engine/record/Kifu.h"
#include "engine/search/BestMove.h"
#include "engine/search/SyoThink.h"

int s_DepthNormal = 0;
int64_t s_NodeIDNormal = 0;

void SyoThink::ClearBadMoveWork() {
  badMoveCount = 0;
  std::memset(badMove, 0, sizeof(badMove));
}

void SyoThink::DeleteBadMove(int player, int withRepetition, int value) {
  player = player != 0;
  MOVE_TE* list = moveList[0];
  const int n = MoveAllGenerater(list, player);
  const bool better = player == 0 ? value > 3000 : value < -3000;
  const bool worse = player == 0 ? value < -3000 : value > 3000;
  // Records 1 to g_nTurnCount - 1 hold the moves played so far (record k holds move k).
  int last = g_nTurnCount - 1;
  if (last > KIFU_RECORD_MAX - 1) last = KIFU_RECORD_MAX - 1;
  unsigned char dest[64];
  for (int k = 0; k < n && badMoveCount < THINK_BAD_MOVE_MAX; ++k) {
    const MOVE_TE& m = list[k];
    const bool board = Uty_IsBanIn(m.from) != 0;
    if (board && m.capType != 0) continue;  // a capture never returns to a position
    if (board && (m.type & 0x0F) >= GIN && kikiNum[!player][m.from] > 0 &&
        kikiNum[!player][m.to] == 0) {
      // An attacked piece stepping to safety: walking back is often the only good move, so it
      // is listed only when the side can afford to give up the choice.
      if (!withRepetition) continue;
      int safe = 0;
      const int d = MoveGenerater(m.type, m.from, dest);
      for (int j = 0; j < d; ++j) safe += kikiNum[!player][dest[j]] == 0;
      const bool examine = (safe < 2 && better) || (safe >= 2 && !(safe <= 3 && worse));
      if (!examine) continue;
    }
    hashLink->Hash_Move(&m, 0, nullptr);
    const uint64_t key = hashLink->Hash_Get(player);
    const uint32_t hand = hashLink->Hash_GetDaiCnt(player);
    for (int r = 1; r <= last; ++r) {
      const KIFU_RECORD& rec = g_KifuWork[r];
      const uint64_t recKey = (rec.move.type & UPPER_BIT) ? ~rec.key : rec.key;
      if (recKey != key) continue;
      const int near = SyoHash::Hash_CheckNear(rec.hand[player], hand);
      int reason = 0, verdict = 0;
      if (near == 1 && withRepetition) {
        reason = 1 + player;
        verdict = player == 0 ? -VALUE_REPETITION : VALUE_REPETITION;
      } else if (near == 4) {
        reason = 3 + player;
        verdict = player == 0 ? -VALUE_WINDOW : VALUE_WINDOW;
      } else {
        continue;
      }
      hashLink->Hash_RecordValue(nullptr, verdict, 10.0f,
                                 static_cast<int>(HASH_FLAG_ALL << 2) | (!player));
      MOVE_TE& b = badMove[badMoveCount++];
      b = g_ZeroMove;
      b.from = m.from;
      b.to = m.to;
      b.nari = m.nari;
      b.capIndex = reason;
      break;
    }
    hashLink->Hash_ReMove(&m, 0, nullptr);
  }
}

int SyoThink::CreateRandamMove(MOVE_TE* move) {
  // Drawing a piece and a square until something fits never ends for a side without a move,
  // and never finds a drop: draw from the list of legal moves instead.
  MOVE_TE* list = moveList[0];
  const int n = LegalMoveAll(this, list, g_nTurn, PERFT_EXACT_RULES);
  if (n <= 0) {
    *move = g_ZeroMove;
    return 0;
  }
  *move = list[lrand48() % n];
  return 1;
}

int SyoThink::NormalSerch(int turn, int depth, int /*flag*/) {
  s_NodeIDNormal = 0;
  s_DepthNormal = 0;
  ply = 0;
  pathMove[0] = g_ZeroMove;
  // One ply per level of the work areas, the last kept for the leaf.
  if (depth > THINK_PLY_MAX - 2) depth = THINK_PLY_MAX - 2;
  int value = 0;
  for (int d = 1; d <= depth; ++d) {
    s_DepthNormal = 0;
    ply = 0;
    const int v = turn == 1 ? ab_normal_min(-VALUE_WINDOW, VALUE_WINDOW, d)
                            : ab_normal_max(-VALUE_WINDOW, VALUE_WINDOW, d);
    if (StopRequested()) break;
    value = v;
  }
  ply = 0;
  s_DepthNormal = 0;
  return value;
}

namespace {

int NormalNode(SyoThink* t, int side, int alpha, int beta, int depth) {
  SyoHash* hash = t->hashLink;
  ++s_NodeIDNormal;
  if (t->StopRequested()) return side == 0 ? alpha : beta;
  const int here = s_DepthNormal;
  MOVE_TE capture;
  if (t->KingCapture(side, &capture, 1)) {
    const int v = side == 0 ? VALUE_WINDOW - here : here - VALUE_WINDOW;
    hash->Hash_RecordValue(&capture, v, static_cast<float>(depth) - 5.0f,
                           static_cast<int>(HASH_FLAG_ALL << 2) | side);
    return v;
  }
  if (depth <= 0 || here >= THINK_PLY_MAX - 1) return t->NodeValue(side, alpha, beta);
  if (hash->Hash_Exist(alpha, beta, static_cast<float>(depth) / 10.0f, side)) {
    return hash->Hash_NodeValue(side);
  }

  t->ply = here;
  MOVE_TE* list = t->moveList[here];
  uint32_t* bits = t->movedBit[here];
  std::memset(bits, 0, sizeof(t->movedBit[here]));
  int n = t->IsTumi(!side)
              ? t->MoveCreate_Escape(list, bits, side)
              : t->MoveCreate_All(list, bits, side, here == 0 ? 64 : 24, static_cast<float>(depth));
  if (n == 0) n = t->LegalFallback(list, side);
  if (n == 0) return side == 0 ? here - VALUE_WINDOW : VALUE_WINDOW - here;

  MOVE_TE best = g_ZeroMove;
  int bestValue = 0;
  for (int k = 0; k < n; ++k) {
    const MOVE_TE m = list[k];
    if (here == 0 && m.from == NULL_POS) continue;  // the root never passes
    t->MakeMove(m);
    ++s_DepthNormal;
    t->ply = s_DepthNormal;
    t->pathMove[s_DepthNormal] = m;
    const int v = side == 0 ? t->ab_normal_min(alpha, beta, depth - 1)
                            : t->ab_normal_max(alpha, beta, depth - 1);
    --s_DepthNormal;
    t->ply = here;
    t->UnmakeMove(m);
    if (t->StopRequested()) return side == 0 ? alpha : beta;
    const bool improves = side == 0 ? v > alpha : v < beta;
    if (!improves) continue;
    SetBestMove(&m, here);
    best = m;
    bestValue = v;
    if (side == 0) {
      alpha = v;
    } else {
      beta = v;
    }
    if (alpha >= beta) {
      const uint32_t cut =
          HASH_FLAG_FULL_WIDTH | (side == 0 ? HASH_FLAG_MAX_CUT : HASH_FLAG_MIN_CUT);
      hash->Hash_RecordValue(&best, v, static_cast<float>(depth) - 5.0f,
                             static_cast<int>(cut << 2) | side);
      return v;
    }
  }
  hash->Hash_RecordValue(&best, bestValue, static_cast<float>(depth) - 5.0f,
                         static_cast<int>((HASH_FLAG_FULL_WIDTH | HASH_FLAG_ALL) << 2) | side);
  return side == 0 ? alpha : beta;
}

}  // namespace

int SyoThink::ab_normal_max(int alpha, int beta, int depth) {
  return NormalNode(this, 0, alpha, beta, depth);
}

int SyoThink::ab_normal_min(int alpha, int beta, int depth) {
  return NormalNode(this, 1, alpha, beta, depth);
}
