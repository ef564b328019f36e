// King safety, the game phase, the opening shape and the bad-shape catalogue.

#include <gtest/gtest.h>

#include "engine/hash/SyoHash.h"
#include "engine/eval/EvalTestUtil.h"

namespace {

// Black king on 5九; 5八 is attacked by a white rook (5三) and a white knight (4六) and defended
// by the king alone: D = 2, so 5 * 100 is lost and the drop counter rises by 3. The edge behind
// the king gives 75 / 2 = 37 once. b = -463; m = (0 + 4) / 4 + 1 = 2; at phase 100 the value is
// 2 * b * 100 / 200 = b. A gold and a bishop in white's hand sharpen it by
// (800 + 550) * 3 / 12 = 337.
TEST(Safety, AnEmptyNeighbourAttackedTwiceAndTheOpponentsHand) {
  struct {
    const char* sfen;
    int player;
    int expected;
  } cases[] = {
      {"k8/9/4r4/9/9/5n3/9/9/4K4 b - 1", 0, -463},
      {"k8/9/4r4/9/9/5n3/9/9/4K4 b bg 1", 0, -800},
      // The same neighbourhood turned half a circle for a player 1 king on 5一: m is 2 as well.
      {"4k4/9/9/3N5/9/9/4R4/9/8K w - 1", 1, -463},
      {"4k4/9/9/3N5/9/9/4R4/9/8K w BG 1", 1, -800},
      // An own gold on 5八 under the rook, defended by nobody but the king (D = 1): half its
      // worth, 345, is at stake; b = -345 + 37. Player 1's gold reads the same row of values.
      {"k8/9/4r4/9/9/9/9/4G4/4K4 b - 1", 0, -308},
      {"4k4/4g4/9/9/9/9/4R4/9/8K w - 1", 1, -308},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sfen);
    auto think = ThinkFromSfen(c.sfen);
    think->SetProgressLevel(100);
    think->SafeValue_Reset();
    EXPECT_EQ(think->safeValue[c.player], c.expected);
    think->SetProgressLevel(0);
    think->SafeValue_Reset();
    EXPECT_EQ(think->safeValue[0], 0);
    EXPECT_EQ(think->safeValue[1], 0);
  }
}

TEST(Safety, WellDefendedNeighboursEarnUntilTheFirstOnTheEdge) {
  // Black king on 1九: m = (4 + 4) / 4 + 1 = 3. Neighbours in order: 1八, off the board (95 / 2
  // = 47, once), 2八, off, 2九, off, off, off. White bishops on 4五 and 6四 attack 1八 and 2八
  // once each; 1八 is defended by the king, the silver on 2九 and the gold on 1七, 2八 by the
  // king, that silver and the gold on 3九: both D = -1. 1八 earns 50 and lies on the edge, so
  // 2八 earns nothing: b = 97, 3 * 97 * 100 / 200 = 145.
  auto think = ThinkFromSfen("k8/9/9/3b5/5b3/9/8G/9/6GSK b - 1");
  think->SetProgressLevel(100);
  think->SafeValue_Reset();
  EXPECT_EQ(think->safeValue[0], 145);
}

TEST(Safety, PhaseAtTheStartAndItsBounds) {
  auto think = ThinkFromSfen("startpos");
  think->Progress_Reset();
  EXPECT_EQ(think->progressLevel, 0);
  think->SetProgressLevel(150);
  EXPECT_EQ(think->Progress_GetValue(), 100);
  think->SetProgressLevel(-3);
  EXPECT_EQ(think->Progress_GetValue(), 0);
}

TEST(Safety, SearchSetUpKeepsThePhaseAndComputesSafetyAtIt) {
  SyoHash* hash = SyoHash::Create();
  SyoBan* saved = hash->board;
  auto think = ThinkFromSfen("k8/9/4r4/9/9/5n3/9/9/4K4 b bg 1");
  think->hashLink = hash;
  hash->board = think.get();
  hash->HashInit();
  think->ThinkClearWork();
  const int level = think->progressLevel;
  EXPECT_GT(level, 0);
  auto fresh = ThinkFromSfen("k8/9/4r4/9/9/5n3/9/9/4K4 b bg 1");
  fresh->Progress_Reset();
  EXPECT_EQ(level, fresh->progressLevel);
  fresh->SafeValue_Reset();
  EXPECT_EQ(think->safeValue[0], fresh->safeValue[0]);
  EXPECT_EQ(think->safeValue[1], fresh->safeValue[1]);
  EXPECT_EQ(think->safeValue[0], 2 * -800 * level / 200);
  EXPECT_EQ(think->safeValueStackCount, 0);
  hash->board = saved;
  hash->HashEntryMake();
}

TEST(Safety, TheStackHoldsSixteenPairsAndStopsPastThem) {
  SyoThink think;
  for (int k = 0; k < SyoThink::SAFE_STACK_MAX; ++k) {
    think.safeValue[0] = k;
    think.SafeValue_StackPush();
  }
  think.safeValue[0] = 99;
  think.SafeValue_StackPop();
  EXPECT_EQ(think.safeValue[0], SyoThink::SAFE_STACK_MAX - 1);
  think.SafeValue_StackPush();
  EXPECT_DEATH(think.SafeValue_StackPush(), "king safety: stack overflow");
  SyoThink empty;
  EXPECT_DEATH(empty.SafeValue_StackPop(), "king safety: stack underflow");
}

TEST(Safety, AnAbsentKingIsNotScoredAndItsEnemyReadsNeutral) {
  // Mate problems leave out a king: here player 1 has none.
  auto think = ThinkFromSfen("9/9/9/9/4B4/9/9/9/4K1N2 b - 1");
  think->SetProgressLevel(100);
  think->Value_Create();
  EXPECT_EQ(think->safeValue[1], 0);
  // A bishop has no enemy king to aim at: nothing. The knight reads its own king's defence
  // table: row 8, column 2 = 136 against the neutral 100: 36 percent of 450 = 162.
  EXPECT_EQ(think->tableValueHigh[0], 0);
  EXPECT_EQ(think->tableValueLow[0], 162);
  EXPECT_EQ(think->TableValue_GetTable(0x06, Sq(5, 5), 0), 100);

  // The phase owes nothing to a safety value left over from another position: the even start
  // without the white king is still at phase 0.
  auto start = ThinkFromSfen("lnsg1gsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1");
  start->safeValue[1] = -100000;
  start->Progress_Reset();
  EXPECT_EQ(start->progressLevel, 0);
}

}  // namespace

namespace {

struct ShapeCase {
  const char* name;
  const char* sfen;
  int first0, first1;  // firstValue, player 1's stored negated
};

TEST(Shape, OpeningShapesWorkedOutByHand) {
  const ShapeCase cases[] = {
      // Every pawn still home, each king's file holding its pawn, each rook's file closed.
      {"even start", "startpos", 0, 0},
      // Black's pawn on 5四 with 5三 unattacked: 100. White has no pawn in its king's file and
      // no rook: -15, stored +15.
      {"pawn before an open square", "4k1s2/9/9/4P4/9/9/9/9/4K4 b - 1", 100, 15},
      // The white silver on 4二 covers 5三: no pawn on 5二 and none of white's in the file,
      // so 40, and black does not defend 5四.
      {"pawn before a covered square", "4k4/5s3/9/4P4/9/9/9/9/4K4 b - 1", 40, 15},
      // On the middle rank with a pawn on the opponent's pawn row in front: 1. White's pawn in
      // its king's file earns nothing on 5三 (not on any of its rows).
      {"pawns face to face", "4k4/9/4p4/9/4P4/9/9/9/4K4 b - 1", 1, 0},
      // On the opponent's pawn row under a white gold: 30; with a black gold covering it, 40.
      {"pawn on the opponent's pawn row", "4k4/5g3/4P4/9/9/9/9/9/4K4 b - 1", 30, 15},
      {"pawn on the opponent's pawn row, defended", "4k4/5g3/4P4/3G5/9/9/9/9/4K4 b - 1", 40, 15},
      // No pawn at all: -15; the rook's file is open to the opponent's pawn row: 65.
      {"open rook file", "4k4/9/9/9/9/9/9/7R1/4K4 b - 1", 50, 15},
      // A white pawn waits on 2三: the walk still ends there, but the bonus is 35.
      {"rook file with a pawn at its end", "4k4/9/7p1/9/9/9/9/7R1/4K4 b - 1", 20, 15},
      // A black silver on 2五 blocks the rook: no bonus.
      {"rook behind its own silver", "4k4/9/9/9/7S1/9/9/7R1/4K4 b - 1", -15, 15},
      // Player 1 the same, turned: white rook on 8二, black pawn on 8七.
      {"white rook file with a pawn at its end", "4k4/1r7/9/9/9/9/1P7/9/4K4 w - 1", -15, -20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto think = ThinkFromSfen(c.sfen);
    think->SetProgressLevel(0);
    think->First_Reset();
    EXPECT_EQ(think->firstValue[0], c.first0);
    EXPECT_EQ(think->firstValue[1], c.first1);
  }
}

struct BadCase {
  const char* name;
  const char* sfen;
  const char* move;
  int level;
  int expected;
};

// White king on 5一 and black king on 1九 unless a case needs them elsewhere.
TEST(Shape, BadShapesOfARootMove) {
  const BadCase cases[] = {
      {"promoting pawn defended only by itself", "4k4/5g3/9/4P4/9/9/9/9/8K b - 1", "5d5c+", 0, 50},
      {"promoting pawn with a second defender", "4k4/5g3/9/3GP4/9/9/9/9/8K b - 1", "5d5c+", 0, 0},
      {"edge pawn pushed without lances", "4k4/9/9/p8/9/P8/9/L8/8K b - 1", "9f9e", 0, 50},
      {"edge pawn pushed with two lances", "4k4/9/9/p8/9/P8/L8/L8/8K b - 1", "9f9e", 0, 0},
      {"pawn in its king's file", "4k4/9/9/9/9/9/4P4/9/4K4 b - 1", "5g5f", 0, 50},
      {"pawn in its king's file taking", "4k4/9/9/9/9/4p4/4P4/9/4K4 b - 1", "5g5f", 0, 0},
      {"pawn in the enemy rook's file", "4k1r2/9/9/9/9/9/6P2/9/8K b - 1", "3g3f", 0, 50},
      {"pawn dropped on the back rows", "4k4/9/9/9/9/9/9/9/8K b P 1", "P*5h", 0, 50},
      {"pawn dropped on the back rows later", "4k4/9/9/9/9/9/9/9/8K b P 1", "P*5h", 20, 0},
      {"pawn dropped forward", "4k4/9/9/9/9/9/9/9/8K b P 1", "P*5e", 0, 0},
      {"lance declining promotion", "4k4/9/9/8L/9/9/9/9/4K4 b - 1", "1d1c", 0, 50},
      {"lance promoting", "4k4/9/9/8L/9/9/9/9/4K4 b - 1", "1d1c+", 0, 0},
      {"knight to the middle ranks", "4k4/9/9/9/9/9/6N2/9/8K b - 1", "3g4e", 0, 50},
      {"knight to rank 7", "4k4/9/9/9/9/9/9/9/7NK b - 1", "2i3g", 0, 0},
      {"knight dropped on rank 8", "4k4/9/9/9/9/9/9/9/8K b N 1", "N*5h", 0, 50},
      {"knight dropped on the edge of rank 3", "4k4/9/9/9/9/9/9/9/4K4 b N 1", "N*1c", 0, 50},
      {"knight dropped on rank 3", "4k4/9/9/9/9/9/9/9/8K b N 1", "N*5c", 0, 0},
      {"bishop to the edge", "4k4/9/9/9/9/9/9/9/4K4 b B 1", "B*9e", 0, 50},
      {"bishop inside", "4k4/9/9/9/9/9/9/9/4K4 b B 1", "B*6e", 0, 0},
      {"rook to its home row", "4k4/9/9/9/9/9/9/7R1/4K4 b - 1", "2h2g", 0, 50},
      {"rook dropped at home", "4k4/9/9/9/9/9/9/9/8K b R 1", "R*5h", 0, 50},
      {"rook to the edge", "4k4/9/9/9/9/9/9/9/4K4 b R 1", "R*9e", 0, 50},
      {"rook dropped forward", "4k4/9/9/9/9/9/9/9/8K b R 1", "R*5d", 0, 0},
      {"silver", "4k4/9/9/9/9/9/9/4S4/8K b - 1", "5h5g", 0, 0},
      {"gold", "4k4/9/9/9/9/9/9/4G4/8K b - 1", "5h5g", 0, 0},
      {"king", "4k4/9/9/9/9/9/9/9/4K4 b - 1", "5i5h", 0, 0},
      {"tokin", "4k4/9/9/9/9/9/9/4+P4/8K b - 1", "5h5g", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int side = 0;
    auto think = ThinkFromSfen(c.sfen, &side);
    think->SetProgressLevel(c.level);
    MOVE_TE m = UsiMove(think.get(), c.move, side);
    EXPECT_EQ(think->BadStile(m), c.expected);
    think->ply = 1;  // only root moves are judged
    EXPECT_EQ(think->BadStile(m), 0);
  }
}

// The rook in front of a pawn is judged for player 0 only: the pawn behind must be code 1
// exactly (a black pawn), and an empty square in front counts as player 0's.
TEST(Shape, TheRookBeforeAPawnIsAShapeOfPlayerZerosOnly) {
  // Black rook to 5五 with its pawn behind on 5六 and nothing in front: 50.
  auto black = ThinkFromSfen("4k4/9/9/9/R8/4P4/9/9/8K b - 1");
  EXPECT_EQ(black->BadStile(UsiMove(black.get(), "9e6e", 0)), 0);  // beside, not before
  EXPECT_EQ(black->BadStile(UsiMove(black.get(), "9e5e", 0)), 50);
  // The same shape for white, turned: white rook to 5五 with its pawn on 5四: nothing.
  auto white = ThinkFromSfen("k8/9/9/4p4/8r/9/9/9/4K4 w - 1");
  EXPECT_EQ(white->BadStile(UsiMove(white.get(), "1e5e", 1)), 0);
}

}  // namespace
