#include "engine/board/Perft.h"

namespace {

// Whether moving a piece off `from` opens a line from the king to an enemy slider. Only the one
// line through `from` is walked.
bool OpensLine(const SyoBan& b, int king, const MOVE_TE& m, int player) {
  int dc = (m.from & 0x0F) - (king & 0x0F);
  int dr = (m.from >> 4) - (king >> 4);
  if (!(dc == 0 || dr == 0 || dc == dr || dc == -dr)) return false;
  const int dir = SyoBan::GetAddDir(king, m.from);
  int t = (king + dir) & 0xFF;
  while (b.ban[t] == 0 && t != m.to) t = (t + dir) & 0xFF;
  if (t != m.from) return false;  // something else shields the king, or the piece stays between
  for (t = (t + dir) & 0xFF; t != m.to; t = (t + dir) & 0xFF) {
    int c = b.ban[t];
    if (c == 0) continue;
    return c != 0xFF && c != ISHI && ((c >> 5) & 1) != player && StepAttack(c, -dir) == 2;
  }
  return false;  // the piece stays on the line
}

}  // namespace

// A side that is not in check can only come into check by moving its king or by opening a
// line from its king through the square a piece leaves; every other move is kept without a
// look at the board.
int LegalMoveAll(SyoBan* board, MOVE_TE* moves, int player, int rules) {
  int n = rules == PERFT_ENGINE_RULES ? board->MoveAllGenerater(moves, player)
                                      : board->MoveAllGeneraterExact(moves, player);
  const int kingIndex = board->ouIndex[player & 1];
  const int king = board->komaPos[kingIndex];
  if (!Uty_IsBanIn(king)) return n;
  const bool inCheck = board->IsAttacked(king, !player) != 0;
  int kept = 0;
  for (int k = 0; k < n; ++k) {
    const MOVE_TE& m = moves[k];
    bool illegal;
    if (inCheck || m.index == kingIndex)
      illegal = board->IsOuteAfter(m, player) != 0;
    else
      illegal = Uty_IsBanIn(m.from) && OpensLine(*board, king, m, player);
    if (!illegal) moves[kept++] = m;
  }
  return kept;
}

uint64_t Perft(SyoBan* board, int player, int depth, int rules) {
  if (depth <= 0) return 1;
  MOVE_TE moves[MOVE_LIST_MAX];
  int n = LegalMoveAll(board, moves, player, rules);
  if (depth == 1) return static_cast<uint64_t>(n);
  uint64_t total = 0;
  for (int k = 0; k < n; ++k) {
    board->Move(moves[k], 0);
    total += Perft(board, !player, depth - 1, rules);
    board->ReMove(moves[k], 0);
  }
  return total;
}

int PerftDivide(SyoBan* board, int player, int depth, int rules, MOVE_TE* moves, uint64_t* counts) {
  int n = LegalMoveAll(board, moves, player, rules);
  for (int k = 0; k < n; ++k) {
    board->Move(moves[k], 0);
    counts[k] = Perft(board, !player, depth - 1, rules);
    board->ReMove(moves[k], 0);
  }
  return n;
}
