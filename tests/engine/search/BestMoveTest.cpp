/*
 * Exercises the best-move tables the search fills ply by ply. Setting a move at a ply writes it at
 * the head of that ply's row and takes the next ply's row as its continuation, so a line is built
 * from the deepest ply back to ply 0. The getters read row 0, while GetDepthMove reads the head of
 * a given row. The tables are globals, so each test starts from a cleared best-move table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/search/BestMove.h"

namespace {

MOVE_TE Mv(int from, int to, int type) {
  MOVE_TE m{};
  m.from = static_cast<unsigned char>(from);
  m.to = static_cast<unsigned char>(to);
  m.type = static_cast<unsigned char>(type);
  m.index = 30;
  return m;
}

// Compares raw bytes, so fields Mv leaves at zero must match too.
bool Same(const MOVE_TE& a, const MOVE_TE& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class BestMoveTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearBestMove(); }
};

TEST_F(BestMoveTest, RowUpdateTakesTheLineOfTheNextPly) {
  const MOVE_TE a = Mv(0x83, 0x73, 0x01), b = Mv(0x37, 0x47, 0x21), c = Mv(0x88, 0x78, 0x01);
  const MOVE_TE tail = Mv(0x29, 0x39, 0x22);
  g_BestMove[BEST_MOVE_STRIDE * 2] = tail;  // the line already recorded at ply 2
  SetBestMove(&a, 1);
  // Row 1 is already a, tail, so row 0 becomes b, a, tail; setting ply 0 first would miss a.
  SetBestMove(&b, 0);
  MOVE_TE out;
  GetBestMove(&out, 0);
  EXPECT_TRUE(Same(out, b));
  GetBestMove(&out, 1);
  EXPECT_TRUE(Same(out, a));
  GetBestMove(&out, 2);
  EXPECT_TRUE(Same(out, tail));
  GetBestMove(&out, 3);
  EXPECT_TRUE(Same(out, g_ZeroMove));
  EXPECT_TRUE(Same(GetDepthMove(1), a));

  // A later improvement at ply 0 takes whatever row 1 holds now.
  SetBestMove(&c, 1);
  SetBestMove(&a, 0);
  GetBestMove(&out, 1);
  EXPECT_TRUE(Same(out, c));
}

TEST_F(BestMoveTest, OnlyPliesZeroToFifteenAreWritten) {
  const MOVE_TE m = Mv(0x83, 0x73, 0x01);
  MOVE_TE before[BEST_MOVE_RECORDS];
  SetBestMove(&m, 15);
  // Row 15 starts at record 255, and nothing else may be written.
  for (int i = 0; i < BEST_MOVE_RECORDS; ++i) {
    EXPECT_TRUE(Same(g_BestMove[i], i == 255 ? m : g_ZeroMove)) << "record " << i;
  }
  std::memcpy(before, g_BestMove, sizeof before);
  SetBestMove(&m, 16);
  SetBestMove(&m, -1);
  SetBestMove(&m, 1000000);
  SetBestMove(nullptr, 0);
  EXPECT_EQ(std::memcmp(before, g_BestMove, sizeof before), 0);
  // Preloaded with a nonzero move, so a zero result proves the getter wrote it.
  MOVE_TE out = m;
  GetBestMove(&out, 16);
  EXPECT_TRUE(Same(out, g_ZeroMove));
  GetBestMove(&out, -1);
  EXPECT_TRUE(Same(out, g_ZeroMove));
  EXPECT_TRUE(Same(GetDepthMove(16), g_ZeroMove));
  EXPECT_TRUE(Same(GetDepthMove(15), m));

  ClearBestMove();
  GetBestMove(&out, 0);
  EXPECT_TRUE(Same(out, g_ZeroMove));
}

TEST_F(BestMoveTest, MateLineTableIsSeparateAndCopiesWhole) {
  // SetUp clears only the other table.
  ClearBestTumeMove();
  const MOVE_TE m = Mv(0xD7, 0x35, 0x07);
  SetBestTumeMove(&m, 0);
  MOVE_TE out;
  GetBestMove(&out, 0);
  EXPECT_TRUE(Same(out, g_ZeroMove));
  GetBestTumeMove(&out, 0);
  EXPECT_TRUE(Same(out, m));
  CopyTume2BestMove();
  GetBestMove(&out, 0);
  EXPECT_TRUE(Same(out, m));
}

TEST_F(BestMoveTest, ReadingAppendsWholeEntriesInsideTheBuffer) {
  const MOVE_TE a = Mv(0x83, 0x73, 0x01), b = Mv(0x47, 0x57, 0x21);
  SetBestMove(&b, 1);
  SetBestMove(&a, 0);

  char text[256] = "PV ";
  EXPECT_EQ(GetBestMoveYomi(text, 0, sizeof text), 0);
  EXPECT_STREQ(text, "PV ");
  EXPECT_EQ(GetBestMoveYomi(text, 16, sizeof text), 2);  // the line ends at its first zero move
  // Squares print file then rank: 0x83 has rank 8-1=7 and file 10-3=7, giving ７七.
  EXPECT_EQ(std::string(text), "PV [▲７六歩(７七)] [▽３四歩(３三)] ");

  // Room for the first entry only: the second is left out, the text stays terminated.
  const size_t first = std::strlen("[▲７六歩(７七)] ");
  char small[64];
  std::memset(small, 'x', sizeof small);
  small[0] = '\0';
  // The capacity counts the terminator, so first + 1 bytes hold exactly one entry and small[first
  // + 1] lies just outside.
  EXPECT_EQ(GetBestMoveYomi(small, 2, first + 1), 1);
  EXPECT_EQ(std::string(small), "[▲７六歩(７七)] ");
  EXPECT_EQ(small[first + 1], 'x');

  // A buffer without a terminator inside its capacity is not touched.
  char full[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(GetBestMoveYomi(full, 2, sizeof full), 0);
  EXPECT_EQ(std::memcmp(full, "abcd", 4), 0);
  EXPECT_EQ(GetBestMoveYomi(nullptr, 2, 10), 0);
}

}  // namespace
