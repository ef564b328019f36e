/*
 * Checks how the board stores a position: squares, numbered pieces, hands and stone supplies. A
 * position enters SetSituation as an array of 81 square codes followed by hand counts, and the
 * tests read the result through lookups and raw arrays. Refused set-ups are compared with a
 * snapshot taken beforehand, so a partial change shows up. Piece codes combine a kind in the low
 * four bits with 0x10 for promotion and 0x20 for the upper side.
 */
#include <gtest/gtest.h>

#include "BoardTestUtil.h"
#include "base/Log.h"

namespace {

// Turns square codes into set-up slots: the high digit is the row, starting at 2, and the low
// digit the column, starting at 1. So 0xA5 gives (10 - 2) * 9 + 5 - 1 = 76. Squares must lie on
// the board, because the slot is not checked.
std::vector<int> SetupOf(std::initializer_list<std::pair<int, int>> pieces) {
  std::vector<int> setup(SETUP_SIZE, 0);
  for (auto [sq, code] : pieces) setup[((sq >> 4) - 2) * 9 + (sq & 0x0F) - 1] = code;
  return setup;
}

}  // namespace

TEST(Board, EvenGameNumbersItsPiecesTheSameWay) {
  SyoBan b;
  b.Init_Hirate();
  EXPECT_EQ(b.BanGetIndex(0x25), 1);
  EXPECT_EQ(b.BanGetIndex(0xA5), 2);
  // A hand square reports its piece kind even when the pile is empty, while its index is then 0.
  // Off-board squares give 0xFF for both.
  EXPECT_EQ(b.BanGetType(0xD1), 0x01);
  EXPECT_EQ(b.BanGetType(0xF9), 0x29);
  EXPECT_EQ(b.DaiCnt(0x01), 0);
  EXPECT_EQ(b.BanGetIndex(0xD1), 0);
  EXPECT_EQ(b.BanGetIndex(0x10), 0xFF);
  EXPECT_EQ(b.BanGetType(0x10), 0xFF);
  EXPECT_EQ(b.BanGetIndex(0xFF), 0xFF);
  // Piece numbers are grouped by kind whatever the owner: the kings are 1 and 2, the golds 7 to
  // 10, and the pawns 23 to 31 above and 32 to 40 below.
  const int upperBack[9] = {19, 15, 11, 7, 1, 8, 12, 16, 20};
  const int lowerBack[9] = {21, 17, 13, 9, 2, 10, 14, 18, 22};
  for (int col = 1; col <= 9; ++col) {
    EXPECT_EQ(b.BanGetIndex(0x20 + col), upperBack[col - 1]);
    EXPECT_EQ(b.BanGetIndex(0xA0 + col), lowerBack[col - 1]);
    EXPECT_EQ(b.BanGetIndex(0x40 + col), 22 + col);
    EXPECT_EQ(b.BanGetIndex(0x80 + col), 31 + col);
  }
  EXPECT_EQ(b.BanGetIndex(0x32), 3);
  EXPECT_EQ(b.BanGetIndex(0x38), 5);
  EXPECT_EQ(b.BanGetIndex(0x92), 6);
  EXPECT_EQ(b.BanGetIndex(0x98), 4);
  EXPECT_EQ(std::vector<int>(b.startBan, b.startBan + 256), std::vector<int>(b.ban, b.ban + 256));
}

TEST(Board, CapturedPromotedRookGoesToHandUnpromoted) {
  SyoBan b;
  b.Init_Hirate();
  // Index 3 is the upper rook; promote it, take it off the board, give it to the lower side.
  b.PullOut(0x32);
  // Written directly: 0x20 for the upper side, 0x10 for promotion, 7 for the rook. The change of
  // player clears only 0x20, giving 0x17; DaiAdd then clears 0x10, giving 0x07.
  b.komaType[3] = 0x37;
  b.KomaChangePlayer(3);
  EXPECT_EQ(b.komaType[3], 0x17);
  int before = b.ban[0xD7];
  b.DaiAdd(3);
  EXPECT_EQ(b.komaType[3], 0x07);
  EXPECT_EQ(b.komaPos[3], 0xD7);
  EXPECT_EQ(b.ban[0xD7], before + 1);
  EXPECT_EQ(b.BanGetIndex(0xD7), 3);
  // The first pull removes the piece from its pile and the second finds nothing, so the result
  // doubles as a success flag.
  EXPECT_EQ(b.DaiPullIndex(3), 1);
  EXPECT_EQ(b.DaiPullIndex(3), 0);
  EXPECT_EQ(b.BanGetIndex(0xD7), 0);
}

TEST(Board, CopyStartsWithAnEmptyUndoLog) {
  SyoBan a;
  a.Init_Hirate();
  // The source and the copy get different marks in startBan; the copy must keep its own, as Copy
  // leaves that array alone.
  a.startBan[0x55] = 0x42;
  MOVE_TE m = g_ZeroMove;
  // Piece 36 is the lower pawn in column 5, moved one row up from 0x85 to 0x75.
  a.SetMoveTe(&m, 36, 0x75, 0);
  a.Move(m, 0);
  auto copy = std::make_unique<SyoBan>();
  copy->startBan[0x55] = 0x13;
  copy->Copy(a);
  EXPECT_EQ(copy->kikiLevel, 0);
  EXPECT_EQ(copy->kikiAddNum[1], 0);
  EXPECT_EQ(copy->startBan[0x55], 0x13);
  EXPECT_EQ(copy->ban[0x75], 0x01);
  EXPECT_EQ(DiffFromRebuild(*copy), "");
}

TEST(Board, StoneSetUpKeepsOnlyTheUpperKing) {
  std::vector<int> setup(SyoBan::s_HirateSetup, SyoBan::s_HirateSetup + SETUP_SIZE);
  // The first 27 slots are the upper side's three rows: 20 pieces, of which 19 become stones and
  // the king stays.
  for (int k = 0; k < 27; ++k)
    if (setup[k] != 0 && setup[k] != 0x28) setup[k] = ISHI;
  SyoBan b;
  ASSERT_EQ(b.SetSituation(setup.data()), 1);
  int stones = 0;
  for (int sq = 0x21; sq <= 0xA9; ++sq)
    if (Uty_IsBanIn(sq) && b.ban[sq] == ISHI) {
      ++stones;
      EXPECT_EQ(b.BanGetIndex(sq), STONE_INDEX);
    }
  EXPECT_EQ(stones, 19);
  EXPECT_EQ(b.BanGetIndex(0x25), 1);
  // Numbers not in play have no position and are skipped; those still placed must belong to the
  // lower side.
  for (int i = 3; i <= 40; ++i)
    if (b.komaPos[i] != KOMA_POS_NONE) {
      EXPECT_EQ(b.komaType[i] & UPPER_BIT, 0) << i;
    }
  EXPECT_EQ(b.kikiNum[1][0x35], 1);  // only the king attacks in front of it
}

TEST(Board, SetUpsThatCannotExistAreRefusedWhole) {
  struct Case {
    const char* what;
    std::vector<int> setup;
  } cases[] = {
      {"third king", SetupOf({{0x25, 0x28}, {0xA5, 0x08}, {0x55, 0x28}})},
      {"no piece", SetupOf({{0x25, 0x28}, {0x55, 0x0A}})},
      {"promoted gold", SetupOf({{0x25, 0x28}, {0x55, 0x15}})},
      {"owner bits above the code", SetupOf({{0x25, 0x28}, {0x55, 0x41}})},
      {"three rooks", SetupOf({{0x25, 0x28}, {0x55, 0x07}, {0x56, 0x27}, {0x57, 0x17}})},
      {"five golds", SetupOf({{0x51, 0x05}, {0x52, 0x05}, {0x53, 0x25}, {0x54, 0x25}, {0x55, 0x05}})},
  };
  for (auto& c : cases) {
    SyoBan b;
    b.Init_Hirate();
    // Taken from a valid board, so a refusal must leave every compared field as it was, not merely
    // return 0.
    BoardSnapshot before(b);
    EXPECT_EQ(b.SetSituation(c.setup.data()), 0) << c.what;
    EXPECT_EQ(before.Diff(BoardSnapshot(b)), "") << c.what;
  }
  struct Hand {
    const char* what;
    // Slots 81 to 88 are the lower hand and 89 to 96 the upper, in order of kind. Slot 89 + 6 is
    // therefore the upper side's rook, a third one beside the two on the board.
    int slot, count;
  } hands[] = {{"king in hand", 81 + 7, 1},   {"negative count", 81, -1},
               {"19 pawns", 89, 19},           {"three bishops", 81 + 5, 3},
               {"two rooks on board and one in hand", 89 + 6, 1}};
  for (auto& h : hands) {
    std::vector<int> setup(SyoBan::s_HirateSetup, SyoBan::s_HirateSetup + SETUP_SIZE);
    setup[h.slot] = h.count;
    SyoBan b;
    b.Init_Hirate();
    BoardSnapshot before(b);
    EXPECT_EQ(b.SetSituation(setup.data()), 0) << h.what;
    EXPECT_EQ(before.Diff(BoardSnapshot(b)), "") << h.what;
  }
  // Within the limits: every pawn in one hand, the kings on the board.
  auto full = SetupOf({{0x25, 0x28}, {0xA5, 0x08}});
  full[81] = 18;
  SyoBan b;
  ASSERT_EQ(b.SetSituation(full.data()), 1);
  EXPECT_EQ(b.DaiCnt(0x01), 18);
  // All 18 pawns, numbers 23 to 40, are in this hand; the lookup returns the last, and no free
  // pawn remains.
  EXPECT_EQ(b.BanGetIndex(0xD1), 40);
  EXPECT_EQ(b.KomaGetFree(0x01), 0);
}

TEST(Board, StoneSuppliesAreWideCounts) {
  SyoBan b;
  b.Init_Hirate();
  EXPECT_EQ(b.BanGetIndex(0xD9), 0);  // an empty supply gives no stone
  // 300 does not fit in a byte: the supply count keeps the full number while the board square
  // stops at 255, and both must return to 0 once the supply is emptied.
  for (int k = 0; k < 300; ++k) b.GoDaiAdd(STONE_INDEX, 0);
  b.GoDaiAdd(7, 0);  // only stones go to a supply
  EXPECT_EQ(b.GoDaiCnt(0), 300);
  EXPECT_EQ(b.ban[0xD9], 255);
  EXPECT_EQ(b.BanGetIndex(0xD9), STONE_INDEX);
  auto copy = std::make_unique<SyoBan>();
  copy->Copy(b);
  EXPECT_EQ(copy->GoDaiCnt(0), 300);
  for (int k = 0; k < 300; ++k) EXPECT_EQ(b.GoDaiPull(0), STONE_INDEX);
  EXPECT_EQ(b.GoDaiPull(0), 0);
  EXPECT_EQ(b.GoDaiCnt(0), 0);
  EXPECT_EQ(b.ban[0xD9], 0);
}

TEST(Board, LookupsStayInsideTheirTables) {
  SyoBan b;
  b.Init_Hirate();
  for (int code : {-1, 42, 0x37, 255, 1000}) EXPECT_EQ(b.DaiType2Index(code), 0) << code;
  for (int code : {0x0F, 0x2A, 0x3F}) EXPECT_EQ(b.DaiCnt(code), 0) << code;
  EXPECT_EQ(b.DaiPos2Type(0xD3), 0x03);
  EXPECT_EQ(b.DaiPos2Type(0xF7), 0x27);
  EXPECT_EQ(b.DaiPos2Type(0x10), 0xFF);
  EXPECT_EQ(b.KomaGetType2DaiPos(0x37), 0xF7);
  EXPECT_EQ(b.KomaGetType2DaiPos(0x17), 0xD7);
  // Players are 0 for lower and 1 for upper; 2 means that the index belongs to neither, as with 0
  // and the stone.
  EXPECT_EQ(b.KomaGetPlayer(0), 2);
  EXPECT_EQ(b.KomaGetPlayer(STONE_INDEX), 2);
  EXPECT_EQ(b.KomaGetPlayer(1), 1);
  int first, last;
  b.KomaGetIndexMinMax(0x29, &first, &last);
  EXPECT_EQ(first + last, 0);
  // Owner and promotion are ignored: a promoted upper knight yields the range of all four knights,
  // 15 to 18.
  b.KomaGetIndexMinMax(0x33, &first, &last);
  EXPECT_EQ(first, 15);
  EXPECT_EQ(last, 18);
}
