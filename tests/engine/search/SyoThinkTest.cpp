#include <gtest/gtest.h>

#include <cstring>
#include <memory>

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
  think->Clear();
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

}  // namespace
