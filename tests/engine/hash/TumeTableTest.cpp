#include <gtest/gtest.h>

#include "HashFixture.h"

namespace {

class TumeTableTest : public HashFixture {
 protected:
  void SetUp() override {
    HashFixture::SetUp();
    pawn1 = SyoHash::GetDaiBit(FU, 1);
    pawn2 = SyoHash::GetDaiBit(FU, 2);
  }
  void At(uint64_t key, uint32_t dai0 = 0, uint32_t dai1 = 0) {
    hash->hashKey = key;
    hash->daiBit[0] = dai0;
    hash->daiBit[1] = dai1;
  }
  void Store(int side, int state, int proof, int disproof) {
    hash->Hash_TumeRecordValue(side, 0, SyoHash::TumeResult(state, proof, disproof), nullptr);
  }
  int Exist(int side) { return hash->Hash_TumeExist(side, 0, nullptr, nullptr); }
  int Near(int side) { return hash->Hash_NearTumeExist(side, 0, nullptr, nullptr); }
  // A key whose home slot is `slot`.
  static uint64_t KeyAt(uint32_t slot, uint32_t high) {
    return (static_cast<uint64_t>(high) << 32) | slot;
  }

  uint32_t pawn1 = 0, pawn2 = 0;
};

TEST_F(TumeTableTest, ExactLookupNeedsTheSameHandOfTheSide) {
  const uint64_t k = KeyAt(0x100, 7);
  At(k, pawn1);
  MOVE_TE m{};
  m.from = 0x56;
  m.to = 0x45;
  m.type = GIN;
  hash->Hash_TumeRecordValue(0, 0, SyoHash::TumeResult(TUME_PROVED, 0, 16380), &m);
  int proof = -1, disproof = -1;
  EXPECT_EQ(hash->Hash_TumeExist(0, 0, &proof, &disproof), TUME_PROVED);
  EXPECT_EQ(proof, 0);
  EXPECT_EQ(disproof, 16380);
  EXPECT_EQ(hash->tumeTbl[hash->TumeSlot(k, 0)].move[0], SyoHash::Hash_MoveTe2Move(&m));
  EXPECT_EQ(Exist(1), 0);  // nothing stored for the other side
  At(k, pawn2);
  EXPECT_EQ(Exist(0), 0);
  EXPECT_EQ(hash->Hash_TumeExist(0, 1, nullptr, nullptr), 0);  // other side to move: other key
}

TEST_F(TumeTableTest, NearLookupServesOnlyVerdictsThatHoldForTheCurrentHand) {
  const uint64_t k = KeyAt(0x200, 9);
  struct Case {
    int state;
    uint32_t stored, current;
    int expected;
  } cases[] = {
      // A mate found with one pawn in hand still mates with two, not the other way round.
      {TUME_PROVED, pawn1, pawn2, TUME_PROVED},
      {TUME_PROVED, pawn2, pawn1, 3},
      // A refutation with two pawns still refutes with one, not the other way round.
      {TUME_DISPROVED, pawn2, pawn1, TUME_DISPROVED},
      {TUME_DISPROVED, pawn1, pawn2, 3},
      {TUME_UNKNOWN, pawn1, pawn2, 3},
      // Equal hands are the exact lookup's business; unrelated hands say nothing.
      {TUME_PROVED, pawn1, pawn1, 0},
      {TUME_PROVED, SyoHash::GetDaiBit(HI, 1), pawn1, 0},
  };
  for (const Case& c : cases) {
    hash->Hash_TumeTblClear();
    At(k, c.stored);
    Store(0, c.state, 5, 6);
    At(k, c.current);
    int proof = -1, disproof = -1;
    EXPECT_EQ(hash->Hash_NearTumeExist(0, 0, &proof, &disproof), c.expected)
        << "state " << c.state << " stored " << std::hex << c.stored << " current " << c.current;
    if (c.expected == TUME_PROVED || c.expected == TUME_DISPROVED) {
      EXPECT_EQ(proof, 5);
      EXPECT_EQ(disproof, 6);
    }
  }
}

TEST_F(TumeTableTest, StorePolicyKeepsTheStrongerVerdict) {
  const uint64_t k = KeyAt(0x300, 3);
  At(k, pawn2);
  Store(0, TUME_PROVED, 0, 100);
  At(k, pawn1);
  Store(0, TUME_PROVED, 0, 200);  // mate with fewer pieces: stronger, replaces
  EXPECT_EQ(hash->tumeTbl[hash->TumeSlot(k, 0)].disproof[0], 200);
  At(k, pawn2);
  Store(0, TUME_PROVED, 0, 300);  // mate needing more pieces: weaker, kept out
  EXPECT_EQ(hash->tumeTbl[hash->TumeSlot(k, 0)].disproof[0], 200);
  At(k, pawn1);
  Store(0, TUME_UNKNOWN, 4, 4);  // an open search does not overwrite a proof
  EXPECT_EQ(Exist(0), TUME_PROVED);
  // An undecided entry is overwritten by whatever comes next.
  hash->Hash_TumeTblClear();
  Store(0, TUME_UNKNOWN, 4, 4);
  Store(0, TUME_DISPROVED, 16380, 0);
  EXPECT_EQ(Exist(0), TUME_DISPROVED);
}

TEST_F(TumeTableTest, KeysSharingAHomeSlotAreBothFoundPastTheCollision) {
  const uint64_t a = KeyAt(0x400, 1), b = KeyAt(0x400, 2), c = KeyAt(0x400, 3);
  At(a);
  Store(0, TUME_PROVED, 0, 1);
  At(b);
  Store(0, TUME_DISPROVED, 1, 0);
  At(c);
  Store(0, TUME_PROVED, 0, 2);
  At(a);
  EXPECT_EQ(Exist(0), TUME_PROVED);
  At(b);
  EXPECT_EQ(Exist(0), TUME_DISPROVED);
  EXPECT_NE(hash->Hash_GetTumeEntry(b), &hash->tumeTbl[hash->TumeSlot(b, 0)]);
  At(c);
  EXPECT_EQ(Exist(0), TUME_PROVED);
  EXPECT_GE(SyoHash::s_HashError, 2);

  // A position already stored past the collision is updated in place, not stored twice.
  At(b, pawn2);
  Store(0, TUME_DISPROVED, 1, 0);  // disproof with more pieces: replaces b's entry
  At(b, pawn1);
  EXPECT_EQ(Near(0), TUME_DISPROVED);
  int copies = 0;
  for (int probe = 0; probe <= HASH_REHASH_COUNT; ++probe) {
    copies += hash->tumeTbl[hash->TumeSlot(b, probe)].key == b;
  }
  EXPECT_EQ(copies, 1);
}

TEST_F(TumeTableTest, SlotTakenOverByANewKeyForgetsTheOldKeysOtherSide) {
  // b's first probe slot is the home slot of c. c holds a verdict for side 1 only, so when b
  // (home slot taken by a) is stored for side 0 it takes over c's slot.
  const uint64_t a = KeyAt(0x500, 1), b = KeyAt(0x500, 2);
  const uint32_t probe1 = hash->TumeSlot(b, 1);
  const uint64_t c = KeyAt(probe1, 3);
  ASSERT_EQ(hash->TumeSlot(c, 0), probe1);
  At(c);
  Store(1, TUME_PROVED, 0, 9);
  At(a);
  Store(0, TUME_PROVED, 0, 9);
  At(b);
  Store(0, TUME_DISPROVED, 9, 0);
  ASSERT_EQ(hash->tumeTbl[probe1].key, b);
  EXPECT_EQ(Exist(0), TUME_DISPROVED);
  EXPECT_EQ(Exist(1), 0) << "c's mate for side 1 must not be served for b";
  EXPECT_EQ(Near(1), 0);
}

TEST_F(TumeTableTest, SameBoardWithOtherHandsForgetsTheOtherSidesVerdict) {
  const uint64_t k = KeyAt(0x600, 4);
  At(k, pawn1, 0);
  Store(0, TUME_PROVED, 0, 9);  // side 0 mates with one pawn in hand
  At(k, 0, pawn1);              // same board, the pawn is now in the other hand
  Store(1, TUME_DISPROVED, 9, 0);
  At(k, 0, pawn1);
  EXPECT_EQ(Exist(1), TUME_DISPROVED);
  EXPECT_EQ(Exist(0), 0) << "side 0's mate was for a hand it no longer holds";
  EXPECT_EQ(Near(0), 0);
  // With the other side's hand unchanged both verdicts stay.
  At(k, 0, pawn1);
  Store(0, TUME_DISPROVED, 9, 0);
  EXPECT_EQ(Exist(0), TUME_DISPROVED);
  EXPECT_EQ(Exist(1), TUME_DISPROVED);
}

}  // namespace
