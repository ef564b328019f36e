#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"
#include "engine/game/GameGlobals.h"
#include "engine/hash/SyoHash.h"
#include "engine/record/SyoOpening.h"
#include "engine/search/BestMove.h"
#include "engine/search/SyoThink.h"

namespace {

// The search board works with the process-wide hash; the test attaches its own board to it
// for a moment and gives the previous one back.
class SyoThinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hash = SyoHash::Create();
    saved = hash->board;
    think = std::make_unique<SyoThink>();
    think->Init_Hirate();
    think->hashLink = hash;
    hash->board = think.get();
    hash->HashInit();
  }
  void TearDown() override {
    hash->board = saved;
    hash->HashEntryMake();
  }
  SyoHash* hash = nullptr;
  SyoBan* saved = nullptr;
  std::unique_ptr<SyoThink> think;
};

TEST_F(SyoThinkTest, StartsAtLevelZeroWithoutABookAndReplacesTheBookByItsList) {
  EXPECT_EQ(think->cpuLevel[0], 0);
  EXPECT_EQ(think->cpuLevel[1], 0);
  EXPECT_EQ(think->openingBook, nullptr);
  think->SetOpeningBook("a.kif,b.kif");
  ASSERT_NE(think->openingBook, nullptr);
  EXPECT_EQ(think->openingBook->names, "a.kif,b.kif");
  EXPECT_EQ(think->openingBook->gameCount, 0);  // naming the files reads none of them
  think->SetOpeningBook("c.kif");
  EXPECT_EQ(think->openingBook->names, "c.kif");
  EXPECT_EQ(think->OpeningBook(), 0);
  think->SetOpeningBook("");
  EXPECT_EQ(think->openingBook, nullptr);
  think->SetOpeningBook(nullptr);
  EXPECT_EQ(think->openingBook, nullptr);
}

TEST_F(SyoThinkTest, SearchSetUpRebuildsFromTheBoardAndClearsTheLastSearch) {
  MOVE_TE m{};
  think->SetMoveTe(&m, think->BanGetIndex(0x87), 0x77, 0);
  SetBestMove(&m, 0);
  think->ply = 5;
  think->nodeCount = 99;
  think->researchCount = 3;
  think->pathMove[2] = m;
  s_SerchNumber[4] = 7;
  hash->hashKey = 12345;  // out of step with the board
  const int attackers = think->kikiNum[0][0x77];
  think->kikiNum[0][0x77] = 0;

  think->ThinkClearWork();
  uint64_t key;
  hash->CreateHash(&key, nullptr);
  EXPECT_EQ(hash->hashKey, key);
  EXPECT_EQ(think->kikiNum[0][0x77], attackers);
  MOVE_TE out;
  GetBestMove(&out, 0);
  EXPECT_EQ(out.to, 0);
  EXPECT_EQ(think->ply + think->nodeCount + think->researchCount + s_SerchNumber[4], 0);
  EXPECT_EQ(think->pathMove[2].to, 0);

  think->moveList[3][7] = m;
  think->killerMove[1] = m;
  think->firstBestSet[0] = 1;
  think->movedBit[4][17] = 0x81;
  think->Clear();
  EXPECT_EQ(think->movedBit[4][17], 0u);
  EXPECT_EQ(think->moveList[3][7].to, 0);
  EXPECT_EQ(think->killerMove[1].to, 0);
  EXPECT_EQ(think->firstBestSet[0], 0);
}

TEST_F(SyoThinkTest, DataClearEmptiesTheStackAndOnRequestTheMateTableButNotTheTranspositions) {
  hash->HashEntryMake();
  hash->Hash_StackPush(0);
  hash->Hash_RecordValue(nullptr, 10, 2.0f, HASH_FLAG_ALL << 2);
  hash->Hash_TumeRecordValue(0, 0, SyoHash::TumeResult(TUME_PROVED, 0, 1), nullptr);
  think->ThinkDataClear(0);
  EXPECT_EQ(hash->stackCount, 0);
  EXPECT_EQ(hash->Hash_TumeExist(0, 0, nullptr, nullptr), TUME_PROVED);
  think->ThinkDataClear(1);
  EXPECT_EQ(hash->Hash_TumeExist(0, 0, nullptr, nullptr), 0);
  EXPECT_NE(hash->Hash_GetSameEntry(0), nullptr);
}

void LayOut(SyoThink* think, const char* sfen) {
  std::string error;
  int player = 0;
  ASSERT_EQ(SfenSetup(think, sfen, &player, &error), 1) << error;
  think->ThinkClearWork();
}

// The richest position known: 593 legal moves, 562 from the engine's own generator. One ply's
// list takes them all without reaching into the next ply's.
TEST_F(SyoThinkTest, OnePlysListHoldsTheRichestPositionsMoves) {
  LayOut(think.get(), "R8/2K1S1SSk/4B4/9/9/9/9/9/1L1L1L3 b RBGSNLP3g3n17p 1");
  MOVE_TE sentinel{};
  sentinel.to = 0x77;
  think->moveList[THINK_PLY_MAX - 1][0] = sentinel;
  EXPECT_EQ(think->MoveAllGenerater2(think->moveList[THINK_PLY_MAX - 2], 0), 562);
  EXPECT_EQ(LegalMoveAll(think.get(), think->moveList[THINK_PLY_MAX - 2], 0, PERFT_EXACT_RULES),
            593);
  EXPECT_EQ(think->moveList[THINK_PLY_MAX - 1][0].to, 0x77);
}

// The random move is one of the legal moves, drops included; a side without one gets none.
TEST_F(SyoThinkTest, RandomMoveIsDrawnFromTheLegalMovesAndNoneWhenThereAreNone) {
  const int savedTurn = g_nTurn;
  struct Case {
    const char* sfen;
    int turn;
    bool dropsOnly;
  } cases[] = {
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1", 0, false},
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1", 1, false},
      // Every square next to the lower king is covered by a gold and a knight: the king cannot
      // move, and only gold drops remain.
      {"4k4/9/9/9/9/9/ng7/9/K8 b G 1", 0, true},
  };
  for (const Case& c : cases) {
    LayOut(think.get(), c.sfen);
    g_nTurn = c.turn;
    MOVE_TE legal[MOVE_LIST_MAX];
    const int n = LegalMoveAll(think.get(), legal, c.turn, PERFT_EXACT_RULES);
    ASSERT_GT(n, 0);
    std::set<std::pair<int, int>> seen;
    for (int k = 0; k < 200; ++k) {
      MOVE_TE m;
      ASSERT_EQ(think->CreateRandamMove(&m), 1) << c.sfen;
      bool listed = false;
      for (int i = 0; i < n; ++i) {
        listed |= std::memcmp(&legal[i], &m, sizeof m) == 0;
      }
      ASSERT_TRUE(listed) << c.sfen;
      if (c.dropsOnly) {
        EXPECT_FALSE(Uty_IsBanIn(m.from)) << c.sfen;
      }
      seen.insert({m.from, m.to});
    }
    EXPECT_GT(seen.size(), 1u) << c.sfen;
  }
  // Mated: a gold on 5b guarded by a silver on 5c, the king on 5a with nowhere to go.
  LayOut(think.get(), "3pkp3/4G4/4S4/9/9/9/9/9/4K4 w - 1");
  g_nTurn = 1;
  MOVE_TE m;
  m.to = 0x55;
  EXPECT_EQ(think->CreateRandamMove(&m), 0);
  EXPECT_EQ(m.to, 0);
  g_nTurn = savedTurn;
}

}  // namespace
