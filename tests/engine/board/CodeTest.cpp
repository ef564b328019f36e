/*
 * Pins down the numeric codes that the board relies on: squares, pieces, hand positions and the
 * direction table indexed by piece code, and also the order produced by the sorting helpers.
 * Expected values are written out as literals, so a change of encoding fails here directly.
 */
#include <gtest/gtest.h>

#include "engine/board/Sfen.h"
#include "engine/board/SyoCode.h"

TEST(Code, SquaresReadAsShogiNotation) {
  struct Case {
    int sq;
    const char* usi;
  } cases[] = {{0x21, "9a"}, {0x29, "1a"}, {0xA9, "1i"}, {0x83, "7g"}};
  for (auto c : cases) {
    // A drop is used because its text holds only the destination square. For 0x83, column 3 gives
    // file 10 - 3 = 7 and row 8 gives the seventh letter, so 7g.
    MOVE_TE m = g_ZeroMove;
    m.from = 0xD1;
    m.type = FU;
    m.to = static_cast<unsigned char>(c.sq);
    EXPECT_EQ(MoveToUsi(m), std::string("P*") + c.usi);
  }
  EXPECT_EQ(Uty_IsBanIn(0x21), 1);
  EXPECT_EQ(Uty_IsBanIn(0xA9), 1);
  EXPECT_EQ(Uty_IsBanIn(0x20), 0);
  EXPECT_EQ(Uty_IsBanIn(0xAA), 0);
  EXPECT_EQ(Uty_IsBanIn(0xD1), 0);
  EXPECT_EQ(Uty_IsBanIn(0x2A), 0);  // beside the board, not on it
}

TEST(Code, HandCodeDropsPromotionAndKeepsOwner) {
  // 0x31 is an upper promoted pawn: the owner selects the 0xF0 row, and the promotion bit is lost.
  EXPECT_EQ(Uty_DaiType2Pos(0x31), 0xF1);
  EXPECT_EQ(Uty_DaiType2Pos(0x17), 0xD7);
  EXPECT_EQ(Uty_KomaGetPlayerType(0x37), 1);
  EXPECT_EQ(Uty_KomaIsLowerType(0x09), 1);
  EXPECT_EQ(Uty_KomaIsUpperType(0x29), 1);
}

TEST(Code, DirectionTableEncodesSlidesWithSign) {
  // The low byte is the signed step: 0xF0 is -16, one row up, and 0x10 is one row down.
  EXPECT_EQ(static_cast<uint32_t>(s_nMoveWork[0x02][0]), 0xFFFFFAF0u);  // lower lance, up
  EXPECT_EQ(static_cast<uint32_t>(s_nMoveWork[0x22][0]), 0x00000A10u);  // upper lance, down
  // Two rows up and one column to either side: -32 - 1 and -32 + 1. The zero after them ends the
  // list.
  EXPECT_EQ(s_nMoveWork[0x03][0], -33);
  EXPECT_EQ(s_nMoveWork[0x03][1], -31);
  EXPECT_EQ(s_nMoveWork[0x03][2], 0);
  // Promoted rook: diagonal steps first, then the slides.
  EXPECT_EQ(s_nMoveWork[0x17][0], -17);
  EXPECT_TRUE(MoveWorkIsSlide(s_nMoveWork[0x17][4]));
  EXPECT_EQ(MoveWorkStep(s_nMoveWork[0x17][4]), -16);
  // Codes without moves, such as the empty square and a promoted gold, start with that end mark.
  for (int code : {0x00, 0x09, 0x29, 0x15, 0x18, 0x35, 0x38}) EXPECT_EQ(s_nMoveWork[code][0], 0) << code;
}

TEST(Code, SortsAreStable) {
  MOVE_TE moves[4] = {};
  // The destination field serves as a tag holding each move's original position, which makes the
  // order of equal keys visible.
  for (int k = 0; k < 4; ++k) moves[k].to = static_cast<unsigned char>(k);
  int keys[4] = {5, 3, 5, 1};
  int second[4] = {10, 11, 12, 13};
  BubSort(keys, moves, 4, second);
  EXPECT_EQ((std::vector<int>(keys, keys + 4)), (std::vector<int>{1, 3, 5, 5}));
  EXPECT_EQ(moves[2].to, 0);  // the first 5 stays ahead of the second
  EXPECT_EQ(moves[3].to, 2);
  // The second array is permuted along with the keys: key 1 came from position 3, which held 13.
  EXPECT_EQ(second[0], 13);

  int rev[4] = {5, 3, 5, 1};
  MOVE_TE moves2[4] = {};
  for (int k = 0; k < 4; ++k) moves2[k].to = static_cast<unsigned char>(k);
  // The companion array is optional, and equal keys keep their order in descending sorts too.
  BubSortRev(rev, moves2, 4, nullptr);
  EXPECT_EQ((std::vector<int>(rev, rev + 4)), (std::vector<int>{5, 5, 3, 1}));
  EXPECT_EQ(moves2[0].to, 0);
  EXPECT_EQ(moves2[1].to, 2);

  int plain[5] = {4, -1, 4, 0, 2};
  BSort(plain, 5);
  EXPECT_EQ((std::vector<int>(plain, plain + 5)), (std::vector<int>{-1, 0, 2, 4, 4}));
  int one[1] = {7};
  BSort(one, 1);
  EXPECT_EQ(one[0], 7);
}
