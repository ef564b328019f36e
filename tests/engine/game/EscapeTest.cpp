#include "engine/game/Escape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"

namespace {

std::unique_ptr<SyoBan> Board(const std::string& sfen) {
  SFEN_POSITION pos;
  std::string error;
  EXPECT_EQ(SfenRead(sfen, &pos, &error), 1) << error;
  auto board = std::make_unique<SyoBan>();
  EXPECT_EQ(board->SetSituation(pos.setup), 1);
  return board;
}

// The upper king in the corner, checked along the first rank by a far rook, its other squares
// held by a gold: mate in shogi, but a stone anywhere between the rook and the king blocks it.
TEST(HasLegalEscape, AStoneBetweenTheCheckerAndTheKingIsAnEscape) {
  auto board = Board("k7R/9/1G7/9/9/9/9/9/4K4 w - 1");
  MOVE_TE moves[MOVE_LIST_MAX];
  ASSERT_EQ(LegalMoveAll(board.get(), moves, 1, PERFT_EXACT_RULES), 0);
  EXPECT_EQ(HasLegalEscape(*board, 1), 0);
  board->GoDaiAdd(STONE_INDEX, 1);
  EXPECT_EQ(HasLegalEscape(*board, 1), 1);
  // The lower player's stone is no help to the upper king.
  auto other = Board("k7R/9/1G7/9/9/9/9/9/4K4 w - 1");
  other->GoDaiAdd(STONE_INDEX, 0);
  EXPECT_EQ(HasLegalEscape(*other, 1), 0);
}

// An interposing drop on a square the defender does not guard counts, and the board asked is
// left as it was.
TEST(HasLegalEscape, AnyLegalMoveCountsAndTheBoardIsUnchanged) {
  auto board = Board("k7R/9/1G7/9/9/9/9/9/4K4 w s 1");
  unsigned char before[256];
  std::copy(std::begin(board->ban), std::end(board->ban), before);
  EXPECT_EQ(HasLegalEscape(*board, 1), 1);  // the silver dropped between the rook and king
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(board->ban)));
  EXPECT_EQ(
      HasLegalEscape(*Board("lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1"), 0),
      1);
}

}  // namespace
