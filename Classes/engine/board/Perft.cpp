#include "engine/board/Perft.h"

int LegalMoveAll(SyoBan* board, MOVE_TE* moves, int player, int rules) {
  int n = rules == PERFT_ENGINE_RULES ? board->MoveAllGenerater(moves, player)
                                      : board->MoveAllGeneraterExact(moves, player);
  int kept = 0;
  for (int k = 0; k < n; ++k)
    if (!board->IsOuteAfter(moves[k], player)) moves[kept++] = moves[k];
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
