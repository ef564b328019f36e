/*
 * Plays single moves and long random sequences, takes them back and demands that the board end
 * exactly as it began. A BoardSnapshot is taken before Move and compared after ReMove, where an
 * empty Diff means no difference. Move raises kikiLevel and ReMove lowers it, so moves are taken
 * back in reverse order, with the records they were played with. KikiStackClear makes the current
 * position the base, behind which ReMove cannot go.
 */
#include <gtest/gtest.h>

#include <random>

#include "BoardTestUtil.h"
#include "engine/board/Perft.h"

namespace {

// Reads the mover and the piece on the target square from the board as it stands, so call it
// before the move is played.
MOVE_TE Record(const SyoBan& b, int from, int to, int nari) {
  MOVE_TE m = g_ZeroMove;
  b.SetMoveTe(&m, b.BanGetIndex(from), to, nari);
  return m;
}

// A placement has a side's supply as its origin and the shared STONE_INDEX as its piece. Nothing
// is checked here; Move itself refuses when the supply is empty.
MOVE_TE Placement(int player, int to) {
  MOVE_TE m = g_ZeroMove;
  m.from = player ? STONE_SUPPLY_UPPER : STONE_SUPPLY_LOWER;
  m.to = static_cast<unsigned char>(to);
  m.index = STONE_INDEX;
  m.type = player ? 0x29 : 0x09;
  return m;
}

}  // namespace

TEST(Move, CaptureOfAPromotedRookIsTakenBack) {
  auto b = BoardFromSquares({{0x55, 0x37}, {0x65, 0x01}, {0xA1, 0x08}, {0x21, 0x28}});
  BoardSnapshot before(*b);
  MOVE_TE m = Record(*b, 0x65, 0x55, 0);
  ASSERT_EQ(m.capType, 0x37);
  ASSERT_EQ(b->Move(m, 0), 1);
  EXPECT_EQ(b->ban[0xD7], 1);
  // The taken piece turns from 0x37 into a plain lower rook 0x07, while the record's capType still
  // tells its old side and rank.
  EXPECT_EQ(b->komaType[m.capIndex], 0x07);
  EXPECT_EQ(DiffFromRebuild(*b), "");
  ASSERT_EQ(b->ReMove(m, 0), 1);
  EXPECT_EQ(before.Diff(BoardSnapshot(*b)), "");
  EXPECT_EQ(b->ban[0x55], 0x37);
}

TEST(Move, DropTakenBackReturnsToItsPile) {
  auto b = BoardFromSfen("4k4/9/9/9/9/9/9/9/4K4 b 2P 1");
  int top = b->BanGetIndex(0xD1);
  BoardSnapshot before(*b);
  MOVE_TE m = g_ZeroMove;
  b->SetMoveTe(&m, top, 0x55, 0);
  EXPECT_EQ(m.from, 0xD1);
  b->Move(m, 0);
  EXPECT_EQ(b->DaiCnt(0x01), 1);
  EXPECT_EQ(b->ban[0x55], 0x01);
  b->ReMove(m, 0);
  // The same index has to be on top of the pile again; an equal count would not show that the two
  // pawns had been swapped.
  EXPECT_EQ(b->BanGetIndex(0xD1), top);
  EXPECT_EQ(before.Diff(BoardSnapshot(*b)), "");
}

TEST(Move, StoneCapturesGoToTheCapturersSupply) {
  int setup[SETUP_SIZE] = {};
  setup[4] = 0x28;
  setup[8 * 9 + 4] = 0x08;
  // Cells count nine to a row from 0x21, so 3 * 9 + 4 = 31 is the fourth row, fifth column.
  setup[3 * 9 + 4] = ISHI;       // 0x55
  setup[7 * 9 + 4] = 0x07;       // lower rook 0x95
  setup[1 * 9 + 4] = 0x27;       // upper rook 0x35
  SyoBan b;
  ASSERT_EQ(b.SetSituation(setup), 1);
  for (int player : {0, 1}) {
    BoardSnapshot before(b);
    MOVE_TE m = Record(b, player ? 0x35 : 0x95, 0x55, 0);
    ASSERT_EQ(m.capIndex, STONE_INDEX);
    b.Move(m, 0);
    EXPECT_EQ(b.GoDaiCnt(player), 1);
    EXPECT_EQ(b.GoDaiCnt(!player), 0);
    b.ReMove(m, 0);
    EXPECT_EQ(b.ban[0x55], ISHI);
    EXPECT_EQ(b.BanGetIndex(0x55), STONE_INDEX);
    EXPECT_EQ(before.Diff(BoardSnapshot(b)), "");
  }
}

TEST(Move, PromotionIsUndoneAndAPromotedPieceKeepsItsRank) {
  auto b = BoardFromSquares({{0x45, 0x04}, {0x56, 0x14}, {0xA1, 0x08}, {0x21, 0x28}});
  BoardSnapshot before(*b);
  MOVE_TE up = Record(*b, 0x45, 0x34, 1);
  b->Move(up, 0);
  EXPECT_EQ(b->ban[0x34], 0x14);
  b->ReMove(up, 0);
  EXPECT_EQ(b->ban[0x45], 0x04);
  EXPECT_EQ(before.Diff(BoardSnapshot(*b)), "");

  // A record that claims a promotion for a piece already promoted must not demote it.
  for (int nari : {0, 1}) {
    MOVE_TE m = Record(*b, 0x56, 0x46, nari);
    b->Move(m, 0);
    EXPECT_EQ(b->ban[0x46], 0x14);
    b->ReMove(m, 0);
    // Clearing the promotion bit whenever nari is 1 would bring the piece back as 0x04.
    EXPECT_EQ(b->ban[0x56], 0x14) << nari;
    EXPECT_EQ(before.Diff(BoardSnapshot(*b)), "") << nari;
  }
}

TEST(Move, NullMoveChangesOnlyTheLevel) {
  SyoBan b;
  b.Init_Hirate();
  BoardSnapshot before(b);
  b.Move(g_NullMove, 0);
  EXPECT_EQ(b.kikiLevel, 1);
  b.ReMove(g_NullMove, 0);
  EXPECT_EQ(before.Diff(BoardSnapshot(b)), "");
}

TEST(Move, KeepOwnerSendsTheCaptureHome) {
  auto b = BoardFromSquares({{0x95, 0x07}, {0x55, 0x24}, {0xA1, 0x08}, {0x21, 0x28}});
  BoardSnapshot before(*b);
  MOVE_TE m = Record(*b, 0x95, 0x55, 0);
  // With the flag set the silver stays 0x24 and goes to its owner's hand at 0xF4, not to the
  // capturer's. ReMove is passed the same flag, as the piece has to come back from there.
  b->Move(m, 1);
  EXPECT_EQ(b->komaType[m.capIndex], 0x24);
  EXPECT_EQ(b->komaPos[m.capIndex], 0xF4);
  b->ReMove(m, 1);
  EXPECT_EQ(before.Diff(BoardSnapshot(*b)), "");
}

TEST(Move, PlacementsArePlayedForwardOnly) {
  SyoBan b;
  b.Init_Hirate();
  BoardSnapshot empty(b);
  EXPECT_EQ(b.Move(Placement(1, 0x55), 0), 0);  // no stone in the supply
  EXPECT_EQ(empty.Diff(BoardSnapshot(b)), "");

  // One stone covers the first placement, so the second, on 0x56, is refused again.
  b.GoDaiAdd(STONE_INDEX, 1);
  MOVE_TE m = Placement(1, 0x55);
  EXPECT_EQ(b.IsMove(m, 1), 1);
  ASSERT_EQ(b.Move(m, 0), 1);
  EXPECT_EQ(b.GoDaiCnt(1), 0);
  EXPECT_EQ(b.ban[0x55], ISHI);
  EXPECT_EQ(b.BanGetIndex(0x55), STONE_INDEX);
  BoardSnapshot placed(b);
  EXPECT_EQ(b.ReMove(m, 0), 0);  // a placement is never taken back
  EXPECT_EQ(placed.Diff(BoardSnapshot(b)), "");
  EXPECT_EQ(b.Move(Placement(1, 0x56), 0), 0);
}

// Once the game has cleared the undo levels, a move can no longer be taken back with ReMove.
TEST(Move, NothingIsTakenBackAtTheBaseLevel) {
  SyoBan b;
  b.Init_Hirate();
  MOVE_TE m = Record(b, 0x83, 0x73, 0);
  ASSERT_EQ(b.Move(m, 0), 1);
  b.KikiStackClear();
  BoardSnapshot played(b);
  // The record itself still fits the board; it is the cleared level that makes ReMove refuse.
  EXPECT_EQ(b.ReMove(m, 0), 0);
  EXPECT_EQ(b.ReMove(g_NullMove, 0), 0);
  EXPECT_EQ(played.Diff(BoardSnapshot(b)), "");
}

TEST(MoveDeathTest, UndoStackStopsClearlyAtItsDepth) {
  SyoBan b;
  b.Init_Hirate();
  // Null moves use up a level without moving a piece. From level 0, KIKI_LEVEL_MAX - 1 of them
  // fill the stack, and EXPECT_DEATH runs the one too many in a child process.
  for (int k = 0; k < KIKI_LEVEL_MAX - 1; ++k) b.Move(g_NullMove, 0);
  EXPECT_EQ(b.kikiLevel, KIKI_LEVEL_MAX - 1);
  EXPECT_DEATH(b.Move(g_NullMove, 0), "level overflow");
}

// Long random sequences, made and then taken back move by move; every level must come back
// exactly. Set-ups with stones get a few placements first, played forward as the game does.
TEST(Move, RandomSequencesAreTakenBackExactly) {
  struct Start {
    const char* sfen;
    int stoneRows;  // the upper pieces of rows 2-4 replaced by stones when set
    bool pseudo;    // moves not filtered for the mover's king: kings may be captured
  } starts[] = {
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1", 0, false},
      {"l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w GR5pnsg 1", 0, false},
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1", 1, false},
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1", 0, true},
  };
  std::mt19937 rng(12345);
  MOVE_TE moves[MOVE_LIST_MAX];
  int promotedTaken = 0, stonesTaken = 0, drops = 0, kingsTaken = 0;
  for (const Start& s : starts) {
    for (int trial = 0; trial < 6; ++trial) {
      SFEN_POSITION pos;
      std::string error;
      ASSERT_EQ(SfenRead(s.sfen, &pos, &error), 1);
      // The first 27 cells are the three top rows. The upper king 0x28 stays, so that side still
      // has a king to keep safe.
      if (s.stoneRows)
        for (int k = 0; k < 27; ++k)
          if (pos.setup[k] != 0 && pos.setup[k] != 0x28) pos.setup[k] = ISHI;
      auto b = std::make_unique<SyoBan>();
      ASSERT_EQ(b->SetSituation(pos.setup), 1);
      int player = pos.player;
      if (s.stoneRows) {
        for (int k = 0; k < 300; ++k) b->GoDaiAdd(STONE_INDEX, 1);
        for (int k = 0; k < 8; ++k) {
          // Picks a square in rows 5 to 7: a column draw of 4 and a row draw of 1 give 0x51 + 4 +
          // 16 = 0x65. A stone may already stand there, and then the try is skipped.
          int sq = 0x51 + static_cast<int>(rng() % 9) + 16 * static_cast<int>(rng() % 3);
          if (b->ban[sq] == 0) {
            ASSERT_EQ(b->Move(Placement(1, sq), 0), 1);
          }
          b->KikiStackClear();
        }
      }
      std::vector<BoardSnapshot> before;
      std::vector<MOVE_TE> played;
      // The first trial may fill the stack to its last level; the others draw 1 to KIKI_LEVEL_MAX
      // - 1, so no sequence overflows it.
      const int length = trial == 0 ? KIKI_LEVEL_MAX - 1 : 1 + static_cast<int>(rng() % (KIKI_LEVEL_MAX - 1));
      for (int ply = 0; ply < length; ++ply) {
        int n = s.pseudo ? b->MoveAllGenerater(moves, player) : LegalMoveAll(b.get(), moves, player, PERFT_ENGINE_RULES);
        if (n == 0) break;
        // Prefer captures, so that promoted pieces and stones change hands often.
        MOVE_TE m = moves[rng() % n];
        // A capIndex of 0 means no capture. If a quarter of the moves are captures, the four draws
        // find one about 68 times in 100.
        for (int tries = 0; tries < 3 && m.capIndex == 0; ++tries) m = moves[rng() % n];
        promotedTaken += (m.capType & NARI_BIT) != 0;
        stonesTaken += m.capIndex == STONE_INDEX;
        drops += !Uty_IsBanIn(m.from);
        kingsTaken += (m.capType & 0x0F) == OU;
        // Snapshot and record go in as a pair, so while undoing, the last entries of both vectors
        // belong to the current level.
        before.emplace_back(*b);
        played.push_back(m);
        ASSERT_EQ(b->Move(m, 0), 1);
        if (!s.stoneRows) {
          ASSERT_EQ(DiffFromRebuild(*b), "") << MoveToUsi(m);
        }
        player = !player;
      }
      while (!played.empty()) {
        ASSERT_EQ(b->ReMove(played.back(), 0), 1);
        ASSERT_EQ(before.back().Diff(BoardSnapshot(*b)), "") << "taking back " << MoveToUsi(played.back());
        played.pop_back();
        before.pop_back();
      }
    }
  }
  // The sequences must have gone through the paths they are meant to cover.
  EXPECT_GT(promotedTaken, 0);
  EXPECT_GT(stonesTaken, 0);
  EXPECT_GT(drops, 0);
  EXPECT_GT(kingsTaken, 0);
}
