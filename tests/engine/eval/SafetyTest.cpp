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
}

}  // namespace
