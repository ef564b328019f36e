// The full-width alpha-beta search: every move of every node to a fixed number of whole plies.
// It is the whole search of the weaker levels, the first pass of the stronger ones and, at
// depth 1, the match's test whether a person in check has any escape.
//
// Values are player 0's: ab_max moves for player 0 and raises alpha, ab_min for player 1 and
// lowers beta. Its own stores carry 0x40 and a depth below zero, so it never cuts on them; it
// cuts on the principal-variation search's stores and on king captures, and takes its own
// stores as the move to try first.

#include <cstring>

#include "engine/hash/SyoHash.h"
#include "engine/search/BestMove.h"
#include "engine/search/SyoThink.h"

int s_DepthLight = 0;
int64_t s_NodeIDLight = 0;

namespace {

bool SameMove(const MOVE_TE& a, const MOVE_TE& b) {
  return a.from == b.from && a.to == b.to && a.nari == b.nari && a.index == b.index;
}

}  // namespace

// A pass changes no piece, so no term of the evaluation moves with it.
void SyoThink::MakeMove(const MOVE_TE& move) {
  hashLink->Hash_Move(&move, 0, nullptr);
  hashLink->Hash_Prefetch();
  SyoBan::Move(move, 0);
  if (move.from != NULL_POS) KomaValue_Move(move);
}

void SyoThink::UnmakeMove(const MOVE_TE& move) {
  SyoBan::ReMove(move, 0);
  if (move.from != NULL_POS) KomaValue_ReMove(move);
  hashLink->Hash_ReMove(&move, 0, nullptr);
}

int SyoThink::KingCapture(int player, MOVE_TE* capture, int /*allowPromotion*/) const {
  const int king = komaPos[ouIndex[!player] & 0x3F];
  if (!Uty_IsBanIn(king)) return 0;
  for (int k = 0; k < kikiNum[player][king]; ++k) {
    const int from = kikiPos[player][king][k];
    const int code = kikiType[player][king][k];
    if (!Uty_IsBanIn(from) || ban[from] != code) continue;
    MOVE_TE m = g_ZeroMove;
    SetMoveTe(&m, banInfo[from] & 0xFF, king, IsNari(code, from, king) == 2 ? 1 : 0);
    if (IsMove(m, player)) {
      *capture = m;
      return 1;
    }
  }
  return 0;
}

int SyoThink::LegalFallback(MOVE_TE* list, int player) {
  return LegalMoveAll(this, list, player, PERFT_EXACT_RULES);
}

int SyoThink::AllSerch(int turn, int depth, int /*flag*/) {
  // The full-width tree is exponential and its work areas hold 16 plies.
  if (depth > THINK_PLY_MAX - 1) depth = THINK_PLY_MAX - 1;
  int value = 0;
  for (int d = 1; d <= depth; ++d) {
    s_DepthLight = 0;
    const int v =
        turn == 0 ? ab_max(-VALUE_WINDOW, VALUE_WINDOW, d) : ab_min(-VALUE_WINDOW, VALUE_WINDOW, d);
    if (StopRequested()) break;  // the last finished iteration's line stands
    value = v;
    if (iterationHook) iterationHook(iterationContext, d, value);
  }
  s_DepthLight = 0;
  ply = 0;
  return value;
}

// One node of either side; `side` 0 is ab_max, 1 ab_min.
static int FullWidthNode(SyoThink* t, int side, int alpha, int beta, int depth);

int SyoThink::ab_max(int alpha, int beta, int depth) {
  return FullWidthNode(this, 0, alpha, beta, depth);
}

int SyoThink::ab_min(int alpha, int beta, int depth) {
  return FullWidthNode(this, 1, alpha, beta, depth);
}

static int FullWidthNode(SyoThink* t, int side, int alpha, int beta, int depth) {
  SyoHash* hash = t->hashLink;
  ++s_NodeIDLight;
  if (t->StopRequested()) return side == 0 ? alpha : beta;
  const int here = s_DepthLight;

  // The side to move can take the king: the line before was illegal.
  MOVE_TE capture;
  if (t->KingCapture(side, &capture, 1)) {
    const int v = side == 0 ? VALUE_WINDOW - here : here - VALUE_WINDOW;
    hash->Hash_RecordValue(&capture, v, static_cast<float>(depth) - 5.0f,
                           static_cast<int>(HASH_FLAG_ALL << 2) | side);
    return v;
  }
  if (hash->Hash_Exist(alpha, beta, static_cast<float>(depth) / 10.0f, side)) {
    return hash->Hash_NodeValue(side);
  }
  if (depth < 1) return t->NodeValue(side, alpha, beta);

  MOVE_TE* list = t->moveList[here];
  int n;
  if (t->IsTumi(!side)) {
    t->SetAttacker(!side);
    n = t->MoveEscapeGenerater(list, t->escapeProof[here], t->escapeDisproof[here], 1);
    if (n < 0) n = 0;
  } else {
    n = t->MoveAllGenerater2(list, side);
  }
  // The escape generator leaves out some legal replies (drops on undefended squares, pawn
  // drops its approximate rule refuses): before scoring a loss, ask the exact rules.
  if (n == 0) n = t->LegalFallback(list, side);
  if (n == 0) return side == 0 ? here - VALUE_WINDOW : VALUE_WINDOW - here;

  // The stored move first, when it still fits this board and does not leave the king en
  // prise (a king left to be taken would otherwise stand as the best of a lost node).
  MOVE_TE tableMove = g_ZeroMove;
  bool haveTableMove = false;
  uint32_t packed = 0;
  if (hash->Hash_GetBestMove(side, &packed, true) && hash->Hash_Move2MoveTe(packed, &tableMove) &&
      t->IsMove(tableMove, side) && !t->IsOuteAfter(tableMove, side)) {
    haveTableMove = true;
  }

  MOVE_TE best = g_ZeroMove;
  int bestValue = 0;
  int examined = 0;
  uint32_t flag = HASH_FLAG_ALL;
  bool aborted = false;
  for (int k = haveTableMove ? -1 : 0; k < n; ++k) {
    const MOVE_TE m = k < 0 ? tableMove : list[k];
    // The stored move was searched first; a second search of it cannot change the node.
    if (k >= 0 && haveTableMove && SameMove(m, tableMove)) continue;
    const int plan = side == 1 ? t->FallCalc(m, 1, here) : 0;
    t->MakeMove(m);
    ++s_DepthLight;
    int v = side == 0 ? t->ab_min(alpha, beta, depth - 1) : t->ab_max(alpha, beta, depth - 1);
    --s_DepthLight;
    t->UnmakeMove(m);
    if (t->StopRequested()) {
      aborted = true;
      break;
    }
    ++examined;
    if (side == 0) {
      if (v > alpha) {
        SetBestMove(&m, here);
        best = m;
        bestValue = v;
        alpha = v;
        if (v >= beta) {
          flag = HASH_FLAG_MAX_CUT;
          break;
        }
      }
    } else {
      v -= plan;
      if (v < beta) {
        SetBestMove(&m, here);
        best = m;
        bestValue = v;
        beta = v;
        if (alpha >= v) {
          flag = HASH_FLAG_MIN_CUT;
          break;
        }
      }
    }
  }
  if (aborted) return side == 0 ? alpha : beta;
  flag |= HASH_FLAG_FULL_WIDTH;
  if (examined > 5 && here <= 2) flag |= HASH_FLAG_WIDE;
  hash->Hash_RecordValue(&best, bestValue, static_cast<float>(depth) - 5.0f,
                         static_cast<int>(flag << 2) | side);
  return side == 0 ? alpha : beta;
}
