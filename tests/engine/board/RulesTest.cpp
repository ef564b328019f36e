#include <gtest/gtest.h>

#include "BoardTestUtil.h"
#include "engine/board/Perft.h"

TEST(Rules, PromotionTable) {
  struct Case {
    int code, from, to, nari, nari2;
  } cases[] = {
      {0x03, 0x54, 0x33, 2, 2},  // a lower knight reaching row 3
      {0x03, 0x65, 0x44, 1, 1},
      {0x05, 0x45, 0x34, 0, 0},  // gold
      {0x23, 0x76, 0x97, 2, 2},  // upper knight onto row 9
      {0x06, 0x58, 0x47, 1, 2},  // bishop: the engine always promotes
      {0x02, 0x55, 0x45, 1, 1},  // lance into row 4 may wait
      {0x02, 0x55, 0x35, 1, 2},  // ... but not on row 3
      {0x22, 0x55, 0x85, 1, 1},
      {0x22, 0x55, 0x95, 1, 2},
      {0x17, 0x35, 0x25, 0, 0},  // already promoted
      {0x08, 0x35, 0x25, 0, 0},  // king
      {0x09, 0x35, 0x25, 0, 0},  // stone
      {0x01, 0xD1, 0x35, 0, 0},  // a drop never promotes
      {0x24, 0x55, 0x65, 0, 0},  // upper silver outside its zone
      {0x24, 0x85, 0x75, 1, 1},  // ... leaving it
      {0x21, 0x75, 0x85, 1, 2},
      {0x21, 0x95, 0xA5, 2, 2},
  };
  for (auto c : cases) {
    EXPECT_EQ(SyoBan::IsNari(c.code, c.from, c.to), c.nari) << std::hex << c.code << " " << c.from << " " << c.to;
    EXPECT_EQ(SyoBan::IsNari2(c.code, c.from, c.to), c.nari2) << std::hex << c.code << " " << c.from << " " << c.to;
  }
  EXPECT_EQ(SyoBan::IsFuNari(0x23, 0x97), 0);
  EXPECT_EQ(SyoBan::IsFuNari(0x23, 0x87), 1);
  EXPECT_EQ(SyoBan::IsFuNari(0x13, 0x27), 1);
  EXPECT_EQ(SyoBan::IsMoveArea(0x02, 0x29), 0);
  EXPECT_EQ(SyoBan::IsMoveArea(0x21, 0xA1), 0);
  EXPECT_EQ(SyoBan::IsMoveArea(0x03, 0x39), 0);
  EXPECT_EQ(SyoBan::IsMoveArea(0x23, 0x91), 0);
  EXPECT_EQ(SyoBan::IsMoveArea(0x23, 0x81), 1);
}

TEST(Rules, TwoPawnsInAFile) {
  auto b = BoardFromSquares({{0x55, 0x11}, {0x57, 0x01}, {0x58, 0x21}, {0xA1, 0x08}, {0x21, 0x28}});
  EXPECT_EQ(b->IsNifu(0x01, 0x35), 0);  // only a tokin in the file
  EXPECT_EQ(b->IsNifu(0x01, 0x37), 1);
  EXPECT_EQ(b->IsNifu(0x01, 0x38), 0);  // the upper pawn does not count
  EXPECT_EQ(b->IsNifu(0x21, 0x38), 1);
  EXPECT_EQ(b->IsNifu(0x02, 0x37), 0);
}

// The engine refuses every pawn-drop check whose king can neither step away nor take the pawn,
// even when another defender could take it; the exact rule lets that drop through.
TEST(Rules, PawnDropMateEngineAndExact) {
  // The upper king on 5a between its own silver and gold, lower golds on 6c and 4c covering
  // 5b and the two squares beside it; the silver or the gold can take a pawn on 5b.
  auto b = BoardFromSfen("3skg3/9/3G1G3/9/9/9/9/9/4K4 b P 1");
  EXPECT_EQ(b->IsUtifuTume(0x01, 0x35), 1);
  EXPECT_EQ(b->IsPut(0x01, 0x35), 0);
  EXPECT_EQ(b->IsUtifuTumeExact(0x01, 0x35), 0);  // the silver takes the pawn
  BoardSnapshot before(*b);
  MOVE_TE moves[MOVE_LIST_MAX];
  int engine = LegalMoveAll(b.get(), moves, 0, PERFT_ENGINE_RULES);
  int exact = LegalMoveAll(b.get(), moves, 0, PERFT_EXACT_RULES);
  EXPECT_EQ(exact, engine + 1);
  EXPECT_EQ(before.Diff(BoardSnapshot(*b)), "");

  // Alone, with lower silvers on 7b and 3b closing 6a and 4a, it is real mate: both refuse it.
  auto m = BoardFromSfen("4k4/2S3S2/3G1G3/9/9/9/9/9/4K4 b P 1");
  EXPECT_EQ(m->IsUtifuTume(0x01, 0x35), 1);
  EXPECT_EQ(m->IsUtifuTumeExact(0x01, 0x35), 1);
  // An undefended pawn: the king takes it.
  auto free = BoardFromSfen("4k4/9/9/9/9/9/9/9/4K4 b P 1");
  EXPECT_EQ(free->IsUtifuTume(0x01, 0x35), 0);
  EXPECT_EQ(free->IsUtifuTumeExact(0x01, 0x35), 0);
  // Not a check at all.
  EXPECT_EQ(m->IsUtifuTume(0x01, 0x36), 0);
  EXPECT_EQ(m->IsUtifuTumeExact(0x01, 0x36), 0);
}

TEST(Rules, PawnDropMateTestWithoutADestination) {
  // A lower pawn "dropped" on row 2 has no square in front: no mate, and no read of a first
  // destination that does not exist.
  auto b = BoardFromSquares({{0x25, 0x28}, {0xA5, 0x08}});
  EXPECT_EQ(b->IsUtifuTume(0x01, 0x24), 0);
  // A side without a king cannot be mated by a pawn.
  auto k = BoardFromSfen("9/9/9/9/9/9/9/9/4K4 b P 1");
  EXPECT_EQ(k->IsUtifuTume(0x01, 0x55), 0);
  EXPECT_EQ(k->IsUtifuTumeExact(0x01, 0x55), 0);
}

TEST(Rules, IsMoveRefusals) {
  auto b = BoardFromSfen("4k4/L1S3S2/3G1G3/9/9/9/9/9/4K4 b P 1");
  int lance = b->BanGetIndex(0x31);
  int pawn = b->BanGetIndex(0xD1);
  struct Case {
    const char* what;
    int index, from, to, nari, legal;
  } cases[] = {
      {"pawn-drop mate", pawn, 0xD1, 0x35, 0, 0},
      {"drop with promotion", pawn, 0xD1, 0x55, 1, 0},
      {"plain drop", pawn, 0xD1, 0x55, 0, 1},
      {"drop on a piece", pawn, 0xD1, 0x44, 0, 0},
      {"drop on a hand code", pawn, 0xD1, 0xD2, 0, 0},
      {"lance to row 2 unpromoted", lance, 0x31, 0x21, 0, 0},
      {"lance to row 2 promoting", lance, 0x31, 0x21, 1, 1},
      {"wrong origin", lance, 0x41, 0x21, 1, 0},
      {"not a lance step", lance, 0x31, 0x22, 1, 0},
      {"upper king for player 0", 1, 0x25, 0x26, 0, 0},
      {"no piece", 0, 0x33, 0x23, 0, 0},
      {"index out of range", 63, 0x33, 0x23, 0, 0},
      {"negative index", -5, 0x33, 0x23, 0, 0},
      {"stone on an empty square", STONE_INDEX, 0xD9, 0x55, 0, 1},
      {"stone on a piece", STONE_INDEX, 0xD9, 0x44, 0, 0},
      {"stone off the board", STONE_INDEX, 0xD9, 0x20, 0, 0},
  };
  for (auto c : cases) {
    MOVE_TE m = g_ZeroMove;
    m.index = c.index;
    m.from = static_cast<unsigned char>(c.from);
    m.to = static_cast<unsigned char>(c.to);
    m.nari = static_cast<unsigned char>(c.nari);
    EXPECT_EQ(b->IsMove(m, 0), c.legal) << c.what;
  }
}

TEST(Rules, CheckIsOnlyARealMove) {
  // A lower rook on the king's file with a stone between: listed attacker, but no check.
  int setup[SETUP_SIZE] = {};
  setup[4] = 0x28;           // 0x25
  setup[4 + 9 * 3] = ISHI;   // 0x55
  setup[4 + 9 * 7] = 0x07;   // 0x95
  setup[9 * 8] = 0x08;       // 0xA1
  SyoBan b;
  ASSERT_EQ(b.SetSituation(setup), 1);
  EXPECT_EQ(b.IsTumi(0), 0);
  EXPECT_EQ(b.IsAttacked(0x25, 0), 0);
  b.ban[0x55] = 0;  // the same line open (maps rebuilt): now a check
  b.banInfo[0x55] = 0;
  b.KikiCreate();
  EXPECT_EQ(b.IsTumi(0), 1);
  EXPECT_EQ(b.IsAttacked(0x25, 0), 1);
  EXPECT_EQ(b.IsTumi(1), 0);
  // A listed attacker that no longer stands on its square is not counted.
  b.ban[0x95] = 0x06;
  EXPECT_EQ(b.IsTumi(0), 0);
}

TEST(Rules, EnclosureOfGroups) {
  auto cell = [](int sq) { return ((sq >> 4) - 2) * 9 + (sq & 0x0F) - 1; };
  auto board = [&](std::initializer_list<std::pair<int, int>> pieces) {
    int setup[SETUP_SIZE] = {};
    for (auto [sq, code] : pieces) setup[cell(sq)] = code;
    auto b = std::make_unique<SyoBan>();
    EXPECT_EQ(b->SetSituation(setup), 1);
    return b;
  };
  // A lower pawn on 0x55 walled by stones, joined to a silver on 0x65 that is walled too.
  auto closed = board({{0x55, 0x01}, {0x45, ISHI}, {0x54, ISHI}, {0x56, ISHI}, {0x65, 0x04},
                       {0x64, ISHI}, {0x66, ISHI}, {0x75, ISHI}});
  EXPECT_EQ(closed->IsDeadPosition(0x55), 1);
  auto open = board({{0x55, 0x01}, {0x45, ISHI}, {0x54, ISHI}, {0x56, ISHI}, {0x65, 0x04},
                     {0x64, ISHI}, {0x66, ISHI}});
  EXPECT_EQ(open->IsDeadPosition(0x55), 0);  // the silver's liberty on 0x75 counts

  // A group of both sides' pieces in the corner: the board edge is a wall, one liberty left.
  auto corner = board({{0x21, 0x22}, {0x22, 0x05}, {0x31, 0x21}, {0x32, ISHI}, {0x23, ISHI}, {0x41, ISHI}});
  EXPECT_EQ(corner->IsDeadPosition(0x21), 1);
  auto liberty = board({{0x21, 0x22}, {0x22, 0x05}, {0x31, 0x21}, {0x32, ISHI}, {0x41, ISHI}});
  EXPECT_EQ(liberty->IsDeadPosition(0x21), 0);  // 0x23 is its one liberty
  // The square itself is not looked at: an empty square ringed by stones would be dead.
  auto ring = board({{0x45, ISHI}, {0x54, ISHI}, {0x56, ISHI}, {0x65, ISHI}});
  EXPECT_EQ(ring->IsDeadPosition(0x55), 1);

  // The destination is filled after the move: a gold dropped on 0x45, walled by stones on 0x35,
  // 0x44 and 0x46, would take the last liberty of the pawn on 0x55 (stones on 0x54, 0x56,
  // 0x65). Asked naively, 0x45 would count as the pawn's liberty and the drop pass.
  auto last = board({{0x55, 0x01}, {0x54, ISHI}, {0x56, ISHI}, {0x65, ISHI}, {0x35, ISHI},
                     {0x44, ISHI}, {0x46, ISHI}});
  EXPECT_EQ(last->IsDeadPosition(0x45), 1);
  // The origin is empty after the move: the pawn stepping from 0x55 to 0x45 leaves 0x55, its
  // new group's one liberty, so the step is no suicide.
  EXPECT_EQ(last->IsDeadPosition(0x45, 0x55), 0);
  // ... while a piece that leaves a square elsewhere does not free the pawn.
  EXPECT_EQ(last->IsDeadPosition(0x45, 0x99), 1);

  int out[256];
  corner->UpdateDeadPosition(out, sizeof out);
  EXPECT_NE(out[0x21], 0);
  EXPECT_NE(out[0x22], 0);
  EXPECT_NE(out[0x31], 0);
  EXPECT_NE(out[0x32], 0);  // stones stay marked
  EXPECT_EQ(out[0x55], 0);
  EXPECT_NE(out[0x10], 0);
  liberty->UpdateDeadPosition(out, sizeof out);
  EXPECT_EQ(out[0x21], 0);
  EXPECT_EQ(out[0x22], 0);
  EXPECT_EQ(out[0x31], 0);

  SyoBan even;
  even.Init_Hirate();
  even.UpdateDeadPosition(out, sizeof out);
  for (int sq = 0x21; sq <= 0xA9; ++sq)
    if (Uty_IsBanIn(sq)) {
      EXPECT_EQ(out[sq], 0) << sq;
    }
  // A short array is never written past its end.
  int small[0x30 + 1];
  small[0x30] = 77;
  even.UpdateDeadPosition(small, 0x30 * sizeof(int));
  EXPECT_EQ(small[0x30], 77);
}
