#include <gtest/gtest.h>

#include "HashFixture.h"

namespace {

// The tables see positions only through the current key and hand words, so the cases set
// those directly: A and B differ in the high word only and therefore share one slot.
constexpr uint64_t kA = 0x1234567800ABCD00ull;
constexpr uint64_t kB = kA ^ (1ull << 40);

class HashTableTest : public HashFixture {
 protected:
  void At(uint64_t key, uint32_t dai0 = 0, uint32_t dai1 = 0) {
    hash->hashKey = key;
    hash->daiBit[0] = dai0;
    hash->daiBit[1] = dai1;
  }
  // Flag bits as Hash_RecordValue takes them: side in the low two bits, flags above.
  static int Arg(uint32_t flag, int side = 0) { return static_cast<int>(flag << 2) | side; }
  HASH_ENTRY& Slot() { return hash->hashTbl[SyoHash::TblSlot(kA)]; }
};

TEST_F(HashTableTest, StoreClampsNegativeDepthAndUsesTheSideToMoveKey) {
  At(kA);
  hash->Hash_RecordValue(nullptr, 55, -3.0f, Arg(HASH_FLAG_ALL, 1));
  const HASH_ENTRY& e = hash->hashTbl[SyoHash::TblSlot(~kA)];
  EXPECT_EQ(e.key, ~kA);
  EXPECT_EQ(e.depth, 0.0f);
  EXPECT_EQ(e.value, 55);
  EXPECT_EQ(e.flag, HASH_FLAG_ALL);
}

TEST_F(HashTableTest, KeepPolicyBetweenTwoPositionsOfOneSlot) {
  struct Case {
    uint32_t oldFlag;
    float oldDepth;
    uint32_t newFlag;
    float newDepth;
    bool replaced;
  } cases[] = {
      // A null-window value displaces only null-window and full-width entries.
      {HASH_FLAG_ALL, 1, HASH_FLAG_NULL_WINDOW, 1, false},
      {HASH_FLAG_MIN_CUT, 1, HASH_FLAG_NULL_WINDOW, 1, false},
      {HASH_FLAG_MAX_CUT, 1, HASH_FLAG_NULL_WINDOW, 1, false},
      {HASH_FLAG_NULL_WINDOW, 1, HASH_FLAG_NULL_WINDOW, 1, true},
      {HASH_FLAG_FULL_WIDTH, 1, HASH_FLAG_NULL_WINDOW, 1, true},
      // A shallower result never replaces a deeper one, whatever the flags.
      {HASH_FLAG_MIN_CUT, 3, HASH_FLAG_ALL, 2, false},
      {HASH_FLAG_NULL_WINDOW, 3, HASH_FLAG_FULL_WIDTH, 2, false},
      // Complete nodes replace; bounds do not displace a complete node.
      {HASH_FLAG_MIN_CUT, 1, HASH_FLAG_ALL, 1, true},
      {HASH_FLAG_ALL, 1, HASH_FLAG_MAX_CUT, 1, false},
      {HASH_FLAG_MIN_CUT, 1, HASH_FLAG_MAX_CUT, 2, true},
      {HASH_FLAG_ALL, 1, HASH_FLAG_FULL_WIDTH, 1, true},
  };
  for (const Case& c : cases) {
    hash->Hash_TblClear();
    At(kA);
    hash->Hash_RecordValue(nullptr, 1, c.oldDepth, Arg(c.oldFlag));
    At(kB);
    hash->Hash_RecordValue(nullptr, 2, c.newDepth, Arg(c.newFlag));
    EXPECT_EQ(Slot().key, c.replaced ? kB : kA) << std::hex << c.oldFlag << " <- " << c.newFlag;
    EXPECT_EQ(Slot().value, c.replaced ? 2 : 1);
  }
}

TEST_F(HashTableTest, CutOffsOnlyFromUsableEntriesWithTheSameHand) {
  At(kA, 0, 0x1);
  hash->Hash_RecordValue(nullptr, 100, 4.0f, Arg(HASH_FLAG_ALL));
  // A complete node answers both a fail-high and a fail-low question.
  EXPECT_EQ(hash->Hash_Exist(-50, 100, 4.0f, 0), 1);
  EXPECT_EQ(hash->Hash_Exist(100, 200, 4.0f, 0), 1);
  EXPECT_EQ(hash->Hash_Exist(0, 200, 4.0f, 0), 0);    // inside the window: no cut
  EXPECT_EQ(hash->Hash_Exist(-50, 100, 5.0f, 0), 0);  // deeper than stored
  At(kA, 0, 0x3);  // player 1 holds another hand: another position, whoever is to move
  EXPECT_EQ(hash->Hash_Exist(-50, 100, 4.0f, 1), 0);
  EXPECT_EQ(hash->Hash_Exist(-50, 100, 4.0f, 0), 0);

  for (uint32_t flag :
       {HASH_FLAG_FULL_WIDTH | HASH_FLAG_ALL, HASH_FLAG_NULL_WINDOW | HASH_FLAG_ALL}) {
    hash->Hash_TblClear();
    At(kA);
    hash->Hash_RecordValue(nullptr, 100, 4.0f, Arg(flag));
    EXPECT_EQ(hash->Hash_Exist(-50, 100, 0.0f, 0), 0) << std::hex << flag;
  }
  // A lower bound from a cut at a maximising node does not answer a fail-low question.
  hash->Hash_TblClear();
  At(kA);
  hash->Hash_RecordValue(nullptr, 100, 4.0f, Arg(HASH_FLAG_MAX_CUT));
  EXPECT_EQ(hash->Hash_Exist(-50, 100, 4.0f, 0), 1);
  EXPECT_EQ(hash->Hash_Exist(150, 300, 4.0f, 0), 0);
}

TEST_F(HashTableTest, PathMarkersSurviveResultsAndNeverCut) {
  At(kA);
  hash->Hash_RecordFlag(0, HASH_FLAG_PATH);
  EXPECT_EQ(hash->Hash_CheckFlag(0, HASH_FLAG_PATH), 1);
  hash->Hash_RecordValue(nullptr, 70, 2.0f, Arg(HASH_FLAG_ALL));
  EXPECT_EQ(Slot().flag, HASH_FLAG_ALL | HASH_FLAG_PATH);
  EXPECT_EQ(Slot().value, 70);
  EXPECT_EQ(hash->Hash_Exist(-100, 50, 1.0f, 0), 0);  // on the path: never a cut-off
  hash->Hash_ClearFlag(0, HASH_FLAG_PATH);
  EXPECT_EQ(Slot().flag, HASH_FLAG_ALL);
  EXPECT_EQ(hash->Hash_Exist(-100, 50, 1.0f, 0), 1);

  // A marker claimed on an empty slot and cleared again leaves the slot empty.
  hash->Hash_TblClear();
  hash->Hash_RecordFlag(0, HASH_FLAG_PATH);
  hash->Hash_ClearFlag(0, HASH_FLAG_PATH);
  EXPECT_EQ(Slot().key, 0u);

  // Another position's bare marker gives way at once; a marked result only loses the mark.
  hash->Hash_RecordFlag(0, HASH_FLAG_PATH);
  At(kB);
  hash->Hash_RecordValue(nullptr, 9, 0.0f, Arg(HASH_FLAG_MIN_CUT));
  EXPECT_EQ(Slot().key, kB);
  EXPECT_EQ(Slot().flag, HASH_FLAG_MIN_CUT);
  hash->Hash_TblClear();
  At(kA);
  hash->Hash_RecordFlag(0, HASH_FLAG_PATH);
  hash->Hash_RecordValue(nullptr, 70, 5.0f, Arg(HASH_FLAG_ALL));
  At(kB);
  hash->Hash_RecordValue(nullptr, 9, 1.0f, Arg(HASH_FLAG_MIN_CUT));
  EXPECT_EQ(Slot().key, kA);
  EXPECT_EQ(Slot().flag, HASH_FLAG_ALL);
  // A marker recorded on a slot held by another position is not set there.
  hash->Hash_RecordFlag(0, HASH_FLAG_PATH);
  EXPECT_EQ(Slot().flag, HASH_FLAG_ALL);
}

TEST_F(HashTableTest, EntryLookupsByHandDominance) {
  const uint32_t onePawn = SyoHash::GetDaiBit(FU, 1), twoPawns = SyoHash::GetDaiBit(FU, 2);
  At(kA, onePawn);
  hash->Hash_RecordValue(nullptr, 30, 1.0f, Arg(HASH_FLAG_ALL));
  At(kA, twoPawns);
  EXPECT_EQ(hash->Hash_GetSameEntry(0), nullptr);
  EXPECT_NE(hash->Hash_GetEntry(0, 0), nullptr);
  EXPECT_NE(hash->Hash_GetEntry(0, 1), nullptr);  // player 0 holds more now
  EXPECT_EQ(hash->Hash_GetEntry(0, 2), nullptr);
  EXPECT_EQ(hash->Hash_GetSortValue(0), 30);
  uint32_t packed = 1;
  EXPECT_EQ(hash->Hash_GetBestMove(0, &packed, false), 0);
  EXPECT_EQ(packed, 0u);
  EXPECT_EQ(hash->Hash_GetBestMove(0, &packed, true), 1);
  At(kA, 0);
  EXPECT_EQ(hash->Hash_GetEntry(0, 1), nullptr);
  EXPECT_NE(hash->Hash_GetEntry(0, 2), nullptr);
  EXPECT_EQ(hash->Hash_GetSortValue(0), 0);
}

TEST_F(HashTableTest, PackedMovesRebuildOnTheSameBoardAndRefuseWhatDoesNotFit) {
  // Lower silver can take an upper promoted silver, lower has a pawn and a gold in hand.
  LayOut("4k4/9/4+s4/5S3/9/9/9/9/4K4 b GP 1");
  MOVE_TE moves[600];
  const int n = board->MoveAllGenerater(moves, 0);
  int checked = 0, drops = 0, captures = 0, promotions = 0;
  for (int i = 0; i < n; ++i) {
    const MOVE_TE& m = moves[i];
    MOVE_TE back;
    ASSERT_EQ(hash->Hash_Move2MoveTe(SyoHash::Hash_MoveTe2Move(&m), &back), 1);
    EXPECT_EQ(back.from, m.from);
    EXPECT_EQ(back.to, m.to);
    EXPECT_EQ(back.type, m.type);
    EXPECT_EQ(back.nari, m.nari);
    EXPECT_EQ(back.capType, m.capType);
    EXPECT_EQ(back.index, m.index);
    EXPECT_EQ(back.capIndex, m.capIndex);
    ++checked;
    drops += m.from >= 0xD0;
    captures += m.capType != 0;
    promotions += m.nari;
  }
  EXPECT_GT(drops, 0);
  EXPECT_GT(captures, 0);
  EXPECT_GT(promotions, 0);
  EXPECT_EQ(SyoHash::Hash_MoveTe2Move(&g_NullMove), 0u);

  MOVE_TE out;
  struct Bad {
    uint32_t packed;
    const char* why;
  } bad[] = {
      {0, "no move"},
      {0xD6u | (0x55u << 8) | (0x06u << 16), "bishop drop without a bishop in hand"},
      {0xD1u | (0x45u << 8) | (0x01u << 16), "pawn drop onto an occupied square"},
      {0xD5u | (0x55u << 8) | (0x01u << 16), "piece code not the pile's"},
      {0x56u | (0x46u << 8) | (0x05u << 16), "board move whose piece code differs"},
      {0x55u | (0x45u << 8) | (0x04u << 16), "board move from an empty square"},
      {0x56u | (0xFFu << 8) | (0x04u << 16), "destination off the board"},
      {0xFFu | (0x55u << 8) | (0x09u << 16), "origin neither square nor pile"},
  };
  for (const Bad& b : bad) EXPECT_EQ(hash->Hash_Move2MoveTe(b.packed, &out), 0) << b.why;
}

// A hand word holds at most twelve pawns, so on one board the hands (13 pawns, 5 pawns) and
// (14, 4) give player 0 the same word: only player 1's word tells the positions apart.
TEST_F(HashTableTest, ExactLookupsTellApartHandsThatOnlyTheOtherWordSeparates) {
  LayOut("4k4/9/9/9/9/9/9/9/4K4 b 13P5p 1");
  hash->Hash_RecordValue(nullptr, 300, 4.0f, Arg(HASH_FLAG_ALL));
  hash->Hash_TumeRecordValue(0, 0, SyoHash::TumeResult(TUME_PROVED, 0, 16380), nullptr);
  ASSERT_NE(hash->Hash_GetSameEntry(0), nullptr);
  ASSERT_EQ(hash->Hash_Exist(-50, 100, 4.0f, 0), 1);
  ASSERT_EQ(hash->Hash_TumeExist(0, 0, nullptr, nullptr), TUME_PROVED);

  LayOut("4k4/9/9/9/9/9/9/9/4K4 b 14P4p 1");
  // Same key, same word for player 0: only the second word differs.
  ASSERT_EQ(hash->daiBit[0], hash->hashTbl[SyoHash::TblSlot(hash->hashKey)].dai[0]);
  EXPECT_EQ(hash->Hash_GetSameEntry(0), nullptr);
  EXPECT_EQ(hash->Hash_Exist(-50, 100, 4.0f, 0), 0);
  EXPECT_EQ(hash->Hash_TumeExist(0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(hash->Hash_TumeExist(1, 0, nullptr, nullptr), 0);
  uint32_t move = 7;
  EXPECT_EQ(hash->Hash_GetBestMove(0, &move, false), 0);
  EXPECT_EQ(hash->Hash_GetBestMove(0, &move, true), 1);  // any hand: the board alone
  // A path mark of the other position neither lands on this one nor is seen from it.
  hash->Hash_RecordFlag(0, HASH_FLAG_PATH);
  EXPECT_EQ(hash->Hash_CheckFlag(0, HASH_FLAG_PATH), 0);
  LayOut("4k4/9/9/9/9/9/9/9/4K4 b 13P5p 1");
  EXPECT_EQ(hash->Hash_CheckFlag(0, HASH_FLAG_PATH), 0);
}

// The generators name a drop by the first piece of the pile in index order; the unmade drop
// returns on top of the pile. A table move must come back as the generated move, index and all.
TEST_F(HashTableTest, PackedDropComesBackWithTheIndexTheGeneratorsGiveIt) {
  LayOut("4k4/9/9/9/9/9/9/9/4K4 b 2G 1");
  MOVE_TE moves[600];
  int n = board->MoveAllGenerater(moves, 0);
  MOVE_TE drop{};
  for (int i = 0; i < n; ++i) {
    if (moves[i].from == 0xD5 && moves[i].to == 0x55) drop = moves[i];
  }
  ASSERT_EQ(drop.to, 0x55);
  // Make and unmake the drop: the piece returns on top of the pile.
  hash->Hash_Move(&drop, 0, nullptr);
  ASSERT_EQ(board->Move(drop, 0), 1);
  ASSERT_EQ(board->ReMove(drop, 0), 1);
  hash->Hash_ReMove(&drop, 0, nullptr);
  ASSERT_EQ(board->DaiPos2Index(0xD5), drop.index);
  // With the other gold dropped and taken back instead, the top is the other piece.
  n = board->MoveAllGenerater(moves, 0);
  MOVE_TE other = drop;
  for (int i = 7; i <= 10; ++i) {
    if (i != drop.index && board->komaPos[i] == 0xD5) other.index = i;
  }
  ASSERT_NE(other.index, drop.index);
  hash->Hash_Move(&other, 0, nullptr);
  ASSERT_EQ(board->Move(other, 0), 1);
  ASSERT_EQ(board->ReMove(other, 0), 1);
  hash->Hash_ReMove(&other, 0, nullptr);
  ASSERT_EQ(board->DaiPos2Index(0xD5), other.index);

  n = board->MoveAllGenerater(moves, 0);
  int generated = 0;
  for (int i = 0; i < n; ++i) {
    if (moves[i].from == 0xD5 && moves[i].to == 0x55) generated = moves[i].index;
  }
  MOVE_TE back;
  ASSERT_EQ(hash->Hash_Move2MoveTe(SyoHash::Hash_MoveTe2Move(&drop), &back), 1);
  EXPECT_EQ(back.index, generated);
  EXPECT_EQ(back.index, drop.index);
}

TEST_F(HashTableTest, HashClearEmptiesBothTablesAndKeepsTheRegistrationCount) {
  At(kA);
  hash->Hash_RecordValue(nullptr, 1, 1.0f, Arg(HASH_FLAG_ALL));
  hash->Hash_TumeRecordValue(0, 0, SyoHash::TumeResult(TUME_PROVED, 1, 0), nullptr);
  SyoHash::s_HashHit = SyoHash::s_HashError = SyoHash::s_HashNewRegist = SyoHash::s_HashRealError =
      3;
  SyoHash::s_HashRegist = 17;
  hash->HashClear();
  EXPECT_EQ(SyoHash::s_HashRegist, 17);
  EXPECT_EQ(SyoHash::s_HashHit, 0);
  EXPECT_EQ(SyoHash::s_HashError, 0);
  EXPECT_EQ(SyoHash::s_HashNewRegist, 0);
  EXPECT_EQ(SyoHash::s_HashRealError, 0);
  EXPECT_EQ(Slot().key, 0u);
  EXPECT_EQ(hash->tumeTbl[hash->TumeSlot(kA, 0)].key, 0u);
  // The current key is the attached board's again.
  uint64_t key;
  hash->CreateHash(&key, nullptr);
  EXPECT_EQ(hash->hashKey, key);
}

}  // namespace
