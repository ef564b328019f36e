#include "engine/game/Escape.h"

#include <memory>

#include "engine/board/Perft.h"

int HasLegalEscape(const SyoBan& board, int player) {
  const int p = player & 1;
  // A copy, because the exact rules make and unmake moves; and its maps rebuilt, because the
  // game board's may be stale behind stones.
  auto scratch = std::make_unique<SyoBan>(board);
  scratch->KikiCreate();
  auto moves = std::make_unique<MOVE_TE[]>(MOVE_LIST_MAX);
  if (LegalMoveAll(scratch.get(), moves.get(), p, PERFT_EXACT_RULES) > 0) return 1;
  if (scratch->GoDaiCnt(p) <= 0) return 0;
  for (int sq = 0x21; sq <= 0xA9; ++sq) {
    if (!Uty_IsBanIn(sq) || scratch->ban[sq] != 0) continue;
    MOVE_TE stone = g_ZeroMove;
    stone.from = p ? STONE_SUPPLY_UPPER : STONE_SUPPLY_LOWER;
    stone.to = static_cast<unsigned char>(sq);
    stone.index = STONE_INDEX;
    stone.type = static_cast<unsigned char>(ISHI | (p ? UPPER_BIT : 0));
    if (!scratch->IsOuteAfter(stone, p)) return 1;
  }
  return 0;
}
