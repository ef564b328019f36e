// The score and the principal variation of an info line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/board/Sfen.h"
#include "usi/UsiInfo.h"

namespace {

TEST(UsiInfo, ScoreFromTheSideToMove) {
  struct Case {
    int value, player;
    const char* score;
  } cases[] = {
      {120, 0, "cp 120"},
      {120, 1, "cp -120"},
      {0, 1, "cp 0"},
      {999999, 0, "mate +1"},  // the opponent has no move after ours
      {999997, 1, "mate -3"},  // white to move is mated in three plies
      {-999995, 1, "mate +5"},
      {-999998, 0, "mate -2"},
      {990000, 0, "cp 990000"},    // decided, but no mate distance
      {2000000, 0, "cp 2000000"},  // a weaker hand on the path: never a mate
      {-2000000, 1, "cp 2000000"},
      {-48250, 0, "cp -48250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " player " + std::to_string(c.player));
    EXPECT_EQ(UsiScore(c.value, c.player), c.score);
  }
}

TEST(UsiInfo, LineStopsAtTheFirstZeroNullOrIllegalMove) {
  auto board = std::make_unique<SyoBan>();
  auto scratch = std::make_unique<SyoBan>();
  int player = 0;
  std::string error;
  ASSERT_EQ(SfenSetup(board.get(), kSfenHirate, &player, &error), 1);
  MOVE_TE a, b, c;
  ASSERT_EQ(MoveFromUsi(board.get(), "7g7f", 0, &a), 1);
  {
    auto after = std::make_unique<SyoBan>();
    after->Copy(*board);
    after->Move(a, 0);
    after->KikiStackClear();
    ASSERT_EQ(MoveFromUsi(after.get(), "3c3d", 1, &b), 1);
    after->Move(b, 0);
    after->KikiStackClear();
    ASSERT_EQ(MoveFromUsi(after.get(), "8h2b+", 0, &c), 1);
  }
  const std::string before = SfenWrite(*board, 0);

  MOVE_TE row[4] = {a, b, c, g_ZeroMove};
  EXPECT_EQ(UsiMoves(UsiLine(*board, 0, row, 4, scratch.get())), "7g7f 3c3d 8h2b+");
  MOVE_TE nulled[4] = {a, g_NullMove, c, a};
  EXPECT_EQ(UsiMoves(UsiLine(*board, 0, nulled, 4, scratch.get())), "7g7f");
  MOVE_TE illegal[3] = {a, a, b};  // 7g7f twice: the second is no move of white's
  EXPECT_EQ(UsiMoves(UsiLine(*board, 0, illegal, 3, scratch.get())), "7g7f");
  EXPECT_EQ(UsiMoves(UsiLine(*board, 1, row, 4, scratch.get())), "");  // not white's move
  EXPECT_EQ(SfenWrite(*board, 0), before);  // the position itself is left alone
}

}  // namespace
