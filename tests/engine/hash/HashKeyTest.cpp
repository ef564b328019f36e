#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "HashFixture.h"
#include "base/MersenneTwister.h"

namespace {

bool IsSquare(int sq) {
  const int row = sq >> 4, col = sq & 0x0F;
  return row >= 2 && row <= 10 && col >= 1 && col <= 9;
}

// Stones stand where the upper side's pieces would, beside an ordinary lower army, so random
// play captures stones as well as pieces.
const char* const kStoneArmy = "4k4/9/9/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";

void PlaceUpperStones(SyoBan* b) {
  for (int sq : {0x21, 0x23, 0x27, 0x29, 0x41, 0x43, 0x45, 0x47, 0x49, 0x54, 0x56}) {
    b->ban[sq] = ISHI;
    b->banInfo[sq] = STONE_INDEX;
  }
  b->KikiCreate();
}

using HashKeyTest = HashFixture;

TEST_F(HashKeyTest, SecondPlayerKeyIsTheComplementInBothWords) {
  LayOut("lnsgkgsnl/1r5b1/pppp1pppp/9/4P4/9/PPPP1PPPP/1B5R1/LNSGKGSNL w P 2");
  const uint64_t k0 = hash->Hash_Get(0);
  EXPECT_EQ(hash->Hash_Get(1), ~k0);
  EXPECT_EQ(static_cast<uint32_t>(hash->Hash_Get(1)), ~static_cast<uint32_t>(k0));
  EXPECT_EQ(static_cast<uint32_t>(hash->Hash_Get(1) >> 32), ~static_cast<uint32_t>(k0 >> 32));
  EXPECT_NE(k0, hash->baseKey);
}

TEST_F(HashKeyTest, TwoDrawsGiveTheSameKeysAndLeaveTheGeneratorInTheSameState) {
  std::vector<uint64_t> first(&hash->banKey[0][0], &hash->banKey[0][0] + 64 * 256);
  const uint64_t base = hash->baseKey;
  std::vector<uint64_t> rehash(hash->reHashKey, hash->reHashKey + HASH_REHASH_COUNT);
  const uint32_t after = NextMt_r(&DefaultMt);

  NextMt_r(&DefaultMt);  // disturb the shared state: key drawing must reseed it
  hash->HashInit();
  std::vector<uint64_t> second(&hash->banKey[0][0], &hash->banKey[0][0] + 64 * 256);
  EXPECT_EQ(first, second);
  EXPECT_EQ(base, hash->baseKey);
  EXPECT_EQ(rehash, std::vector<uint64_t>(hash->reHashKey, hash->reHashKey + HASH_REHASH_COUNT));
  EXPECT_EQ(after, NextMt_r(&DefaultMt));
  // Key drawing leaves the current key at the empty board until the position is entered.
  EXPECT_EQ(hash->hashKey, hash->baseKey);
}

TEST_F(HashKeyTest, BoardKeysCoverEverySquareOnceAndNoTwoShareATableSlot) {
  std::set<uint32_t> slots;
  int drawn = 0;
  for (int code = 0; code < 64; ++code) {
    const int kind = code & 0x0F;
    const bool real = kind >= 1 && kind <= 9 && code != 0x39;
    for (int sq = 0; sq < 256; ++sq) {
      const uint64_t key = hash->banKey[code][sq];
      if (!real || !IsSquare(sq)) {
        EXPECT_EQ(key, 0u) << "code " << code << " square " << sq;
        continue;
      }
      ASSERT_NE(key, 0u) << "code " << code << " square " << sq;
      ++drawn;
      EXPECT_TRUE(slots.insert(SyoHash::TblSlot(key)).second)
          << "code " << code << " square " << sq;
    }
  }
  EXPECT_EQ(drawn, 81 * 35);
  for (uint64_t k : hash->reHashKey) {
    EXPECT_NE(k, 0u);
    EXPECT_TRUE(slots.insert(SyoHash::TblSlot(k)).second);
  }
  // Any code and byte square a record may carry reads inside the table.
  EXPECT_EQ(hash->GetBanHash(0xFF, 0xFF), 0u);
}

TEST(HashDaiBit, FieldsAreUnaryAndClampedToTheirWidth) {
  struct Case {
    int code, count;
    uint32_t bits;
  } cases[] = {
      {HI, 1, 0x1},
      {HI, 2, 0x3},
      {HI, 5, 0x3},
      {KAKU, 2, 0xC},
      {KIN, 4, 0xF0},
      {KIN, 9, 0xF0},
      {GIN, 3, 0x700},
      {KEI, 4, 0xF000},
      {KYO, 1, 0x10000},
      {FU, 1, 0x100000},
      {FU, 12, 0xFFF00000},
      {FU, 13, 0xFFF00000},
      {FU, 18, 0xFFF00000},
      {FU | UPPER_BIT, 2, 0x300000},
      {GIN | NARI_BIT, 1, 0x100},
      {OU, 1, 0},
      {ISHI, 200, 0},
      {GIN, -1, 0},
      {0, 3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SyoHash::GetDaiBit(c.code, c.count), c.bits) << c.code << " x" << c.count;
  }
  uint32_t word = 0xFFFFFFFF;
  SyoHash::SetDaiBit2(&word, GIN, 1);
  EXPECT_EQ(word, 0xFFFFF1FFu);  // only the silver field changed
  SyoHash::SetDaiBit2(&word, FU, 40);
  EXPECT_EQ(word, 0xFFFFF1FFu);
  SyoHash::SetDaiBit2(&word, OU, 1);
  EXPECT_EQ(word, 0xFFFFF1FFu);  // the king has no field to write
}

TEST(HashCheckNear, ComparesHandsByContainment) {
  const uint32_t rook = SyoHash::GetDaiBit(HI, 1), bishop = SyoHash::GetDaiBit(KAKU, 1);
  const uint32_t w = rook | SyoHash::GetDaiBit(FU, 3);
  EXPECT_EQ(SyoHash::Hash_CheckNear(w, w), 1);
  EXPECT_EQ(SyoHash::Hash_CheckNear(0, w), 3);
  EXPECT_EQ(SyoHash::Hash_CheckNear(w, 0), 4);
  EXPECT_EQ(SyoHash::Hash_CheckNear(rook, bishop), 2);
  EXPECT_EQ(SyoHash::Hash_CheckNear(rook, w), 3);
}

// Plays random moves of both sides (bracketed as the searches do, null moves mixed in) and
// compares the incremental key and hands with a full recomputation after every make and every
// unmake. Counts what kinds of move were met so the walk demonstrably covers them.
struct WalkCounts {
  int drops = 0, promotions = 0, promotedCaptures = 0, stoneCaptures = 0, nullMoves = 0;
};

void RandomWalks(SyoHash* hash, SyoBan* b, uint32_t seed, int walks, WalkCounts* seen,
                 int keepOwner = 0) {
  MtState rng{};
  InitMt_r(&rng, seed);
  std::vector<MOVE_TE> moves(1024);
  std::vector<MOVE_TE> line;
  for (int w = 0; w < walks; ++w) {
    const uint64_t startKey = hash->hashKey;
    const uint32_t startDai[2] = {hash->daiBit[0], hash->daiBit[1]};
    line.clear();
    int player = 0;
    for (int ply = 0; ply < 60; ++ply) {
      MOVE_TE m = g_NullMove;
      if (NextIntEx_r(&rng, 12) != 0) {
        const int n = b->MoveAllGenerater(moves.data(), player);
        std::vector<MOVE_TE> usable;
        for (int i = 0; i < n; ++i) {
          if ((moves[i].capType & 0x0F) != OU) usable.push_back(moves[i]);
        }
        if (usable.empty()) break;
        // Prefer captures and drops half of the time so hands fill up and empty again.
        std::vector<MOVE_TE> lively;
        for (const MOVE_TE& u : usable) {
          if (u.capType != 0 || !IsSquare(u.from)) lively.push_back(u);
        }
        const std::vector<MOVE_TE>& pool =
            (!lively.empty() && NextIntEx_r(&rng, 2)) ? lively : usable;
        m = pool[NextIntEx_r(&rng, static_cast<int>(pool.size()))];
      }
      if (m.from == NULL_POS) ++seen->nullMoves;
      if (m.from != NULL_POS && !IsSquare(m.from)) ++seen->drops;
      if (m.nari) ++seen->promotions;
      if (m.capType & NARI_BIT) ++seen->promotedCaptures;
      if ((m.capType & 0x0F) == ISHI) ++seen->stoneCaptures;

      hash->Hash_Move(&m, keepOwner, nullptr);
      ASSERT_EQ(b->Move(m, keepOwner), 1);
      line.push_back(m);
      uint64_t key;
      uint32_t dai[2];
      hash->CreateHash(&key, dai);
      ASSERT_EQ(hash->hashKey, key) << "after ply " << ply;
      ASSERT_EQ(hash->daiBit[0], dai[0]) << "after ply " << ply;
      ASSERT_EQ(hash->daiBit[1], dai[1]) << "after ply " << ply;
      player = !player;
    }
    while (!line.empty()) {
      const MOVE_TE m = line.back();
      line.pop_back();
      ASSERT_EQ(b->ReMove(m, keepOwner), 1);
      hash->Hash_ReMove(&m, keepOwner, nullptr);
      uint64_t key;
      uint32_t dai[2];
      hash->CreateHash(&key, dai);
      ASSERT_EQ(hash->hashKey, key);
      ASSERT_EQ(hash->daiBit[0], dai[0]);
      ASSERT_EQ(hash->daiBit[1], dai[1]);
    }
    ASSERT_EQ(hash->hashKey, startKey);
    ASSERT_EQ(hash->daiBit[0], startDai[0]);
    ASSERT_EQ(hash->daiBit[1], startDai[1]);
  }
}

TEST_F(HashKeyTest, IncrementalKeyFollowsLongRandomLinesOfMakesAndUnmakes) {
  WalkCounts seen;
  RandomWalks(hash, board.get(), 11, 40, &seen);
  LayOut(kStoneArmy);
  PlaceUpperStones(board.get());
  hash->HashEntryMake();
  RandomWalks(hash, board.get(), 12, 40, &seen);
  // With the keep-owner flag a captured piece goes back to its owner's hand.
  LayOut(kSfenHirate);
  RandomWalks(hash, board.get(), 13, 20, &seen, 1);
  EXPECT_GT(seen.drops, 0);
  EXPECT_GT(seen.promotions, 0);
  EXPECT_GT(seen.promotedCaptures, 0);
  EXPECT_GT(seen.stoneCaptures, 0);
  EXPECT_GT(seen.nullMoves, 0);
}

TEST_F(HashKeyTest, CapturedPromotedPieceGoesUnpromotedToTheCapturerOrWithTheFlagToItsOwner) {
  // An upper dragon on 2b in front of a lower pawn that can take it, nothing else in hand.
  for (int keepOwner = 0; keepOwner <= 1; ++keepOwner) {
    LayOut("4k4/7+r1/7P1/9/9/9/9/9/4K4 b - 1");
    MOVE_TE m{};
    board->SetMoveTe(&m, board->BanGetIndex(0x48), 0x38, 0);
    ASSERT_EQ(m.capType, 0x37);
    const int owner = (m.capType >> 5) & 1;
    hash->Hash_Move(&m, keepOwner, nullptr);
    ASSERT_EQ(board->Move(m, keepOwner), 1);
    const int holder = keepOwner ? owner : !owner;
    EXPECT_EQ(hash->daiBit[holder], SyoHash::GetDaiBit(HI, 1)) << "keepOwner " << keepOwner;
    uint64_t key;
    uint32_t dai[2];
    hash->CreateHash(&key, dai);
    EXPECT_EQ(hash->hashKey, key);
    EXPECT_EQ(hash->daiBit[0], dai[0]);
    EXPECT_EQ(hash->daiBit[1], dai[1]);
    board->ReMove(m, keepOwner);
    hash->Hash_ReMove(&m, keepOwner, nullptr);
    EXPECT_EQ(hash->daiBit[0] | hash->daiBit[1], 0u);
  }
}

// A stone belongs to nobody: its square has one key, whoever placed it, and the full key
// counts the stones on the board, so the incremental key always equals the one from scratch.
TEST_F(HashKeyTest, StonesEnterTheKeyByTheirSquareForPlacementCaptureAndTheFullKey) {
  LayOut("4k4/9/9/9/9/9/9/9/4K4 b - 1");
  board->GoDaiAdd(STONE_INDEX, 1);
  const uint64_t before = hash->hashKey;
  const uint32_t dai0 = hash->daiBit[0], dai1 = hash->daiBit[1];
  MOVE_TE place{};
  place.from = STONE_FROM;
  place.to = 0x55;
  place.index = STONE_INDEX;
  for (int type : {int{ISHI}, ISHI | UPPER_BIT}) {
    place.type = static_cast<unsigned char>(type);
    uint64_t delta = 0;
    hash->Hash_Move(&place, 0, &delta);
    EXPECT_EQ(delta, hash->banKey[ISHI][0x55]) << type;
    hash->Hash_ReMove(&place, 0, nullptr);
    EXPECT_EQ(hash->hashKey, before);
  }
  place.type = ISHI | UPPER_BIT;
  hash->Hash_Move(&place, 0, nullptr);
  ASSERT_EQ(board->Move(place, 0), 1);
  uint64_t full;
  hash->CreateHash(&full, nullptr);
  EXPECT_EQ(full, hash->hashKey);
  EXPECT_EQ(full, before ^ hash->banKey[ISHI][0x55]);
  EXPECT_EQ(hash->daiBit[0], dai0);
  EXPECT_EQ(hash->daiBit[1], dai1);

  // The upper king walks to the stone and takes it: the stone's key leaves, no hand changes.
  for (int to : {0x35, 0x45, 0x55}) {
    MOVE_TE step{};
    board->SetMoveTe(&step, board->BanGetIndex(to - 0x10), to, 0);
    uint64_t delta = 0;
    hash->Hash_Move(&step, 0, &delta);
    ASSERT_EQ(board->Move(step, 0), 1);
    hash->CreateHash(&full, nullptr);
    EXPECT_EQ(full, hash->hashKey) << std::hex << to;
    if (to == 0x55) {
      EXPECT_EQ(step.capType, ISHI);
      EXPECT_EQ(delta, hash->banKey[OU | UPPER_BIT][0x45] ^ hash->banKey[OU | UPPER_BIT][0x55] ^
                           hash->banKey[ISHI][0x55]);
    }
  }
  EXPECT_EQ(hash->daiBit[0], dai0);
  EXPECT_EQ(hash->daiBit[1], dai1);
}

// A rook takes a stone, the kings shuffle, the rook returns: the board differs from the start
// by the stone alone, which must make it another position for the tables and the line.
TEST_F(HashKeyTest, PositionWithoutTheStoneIsNotARepetitionOfThePositionWithIt) {
  LayOut("k8/9/9/9/9/9/9/4R4/8K b - 1");
  board->ban[0x45] = ISHI;
  board->banInfo[0x45] = STONE_INDEX;
  board->KikiCreate();
  hash->HashEntryMake();
  const uint64_t start = hash->Hash_Get(0);
  ASSERT_EQ(hash->Hash_StackPush(0), 1);
  hash->Hash_RecordValue(nullptr, 777, 8.0f, (HASH_FLAG_ALL << 2) | 0);

  const int line[][2] = {{0x95, 0x45}, {0x21, 0x22}, {0x45, 0x95}, {0x22, 0x21}};
  for (const auto& ft : line) {
    MOVE_TE m{};
    board->SetMoveTe(&m, board->BanGetIndex(ft[0]), ft[1], 0);
    hash->Hash_Move(&m, 0, nullptr);
    ASSERT_EQ(board->Move(m, 0), 1);
  }
  ASSERT_EQ(board->ban[0x45], 0);
  ASSERT_EQ(board->ban[0x95], HI);
  uint64_t full;
  hash->CreateHash(&full, nullptr);
  EXPECT_EQ(hash->hashKey, full);
  EXPECT_NE(hash->Hash_Get(0), start);
  EXPECT_EQ(hash->Hash_Get(0) ^ start, hash->banKey[ISHI][0x45]);
  EXPECT_EQ(hash->Hash_IsStack(0), 0);
  EXPECT_EQ(hash->Hash_GetSameEntry(0), nullptr);
  EXPECT_EQ(hash->Hash_Exist(-1000, 0, 1.0f, 0), 0);
}

TEST_F(HashKeyTest, HistoryStackFindsExactAndDominatedRepetitions) {
  LayOut("4k4/9/9/9/9/9/9/9/4K4 b 2P 1");
  ASSERT_EQ(hash->Hash_StackPush(0), 1);
  EXPECT_EQ(hash->Hash_IsStack(0), 1);
  EXPECT_EQ(hash->Hash_IsStack(1), 0);  // the other side to move is another position

  const uint32_t twoPawns = hash->daiBit[0];
  hash->daiBit[0] = SyoHash::GetDaiBit(FU, 1);  // same board, one pawn fewer now
  EXPECT_EQ(hash->Hash_IsStack(0), 0);
  EXPECT_EQ(hash->HashIsNearStack(0, 0), 1);
  hash->daiBit[0] = SyoHash::GetDaiBit(FU, 3);  // one pawn more than stacked
  EXPECT_EQ(hash->HashIsNearStack(0, 0), 0);
  hash->daiBit[0] = twoPawns;
  hash->daiBit[1] = SyoHash::GetDaiBit(KIN, 1);  // the other hand differs
  EXPECT_EQ(hash->Hash_IsStack(0), 0);
  EXPECT_EQ(hash->HashIsNearStack(0, 0), 1);  // only the named player's hand is compared

  hash->Hash_StackPop(0);
  EXPECT_EQ(hash->stackCount, 0);
  hash->Hash_StackPop(0);  // popping an empty stack stays at 0
  EXPECT_EQ(hash->stackCount, 0);
}

TEST_F(HashKeyTest, PushOntoAFullHistoryStackIsRefused) {
  for (int i = 0; i < HASH_STACK_MAX; ++i) {
    hash->hashKey = 1000 + i;
    ASSERT_EQ(hash->Hash_StackPush(0), 1);
  }
  hash->hashKey = 5;
  EXPECT_EQ(hash->Hash_StackPush(0), 0);
  EXPECT_EQ(hash->stackCount, HASH_STACK_MAX);
  EXPECT_EQ(hash->Hash_IsStack(0), 0);
  hash->hashKey = 1000 + HASH_STACK_MAX - 1;
  EXPECT_EQ(hash->Hash_IsStack(0), 1);
  hash->Hash_StackClear();
  EXPECT_EQ(hash->stackCount, 0);
  EXPECT_EQ(hash->Hash_IsStack(0), 0);
}

}  // namespace

namespace {

TEST_F(HashKeyTest, BoardKeyIsTheHashKeyInTheFormOfTheSideToMove) {
  LayOut("lnsgkgsnl/1r5b1/pppp1pppp/9/4P4/9/PPPP1PPPP/1B5R1/LNSGKGSNL w P 2");
  uint32_t hands[2] = {7, 7};
  EXPECT_EQ(board->CreateHash(0, hands), hash->Hash_Get(0));
  EXPECT_EQ(hands[0], hash->daiBit[0]);
  EXPECT_EQ(hands[1], hash->daiBit[1]);
  EXPECT_EQ(hands[0], SyoHash::GetDaiBit(FU, 1));
  EXPECT_EQ(board->CreateHash(1, nullptr), hash->Hash_Get(1));
}

}  // namespace

namespace {

// Key drawing fixes every key of the game: the first draws of MT19937 seeded with 7, scaled
// and packed, in board order (a pawn on 9a, 8a, 7a first). Worked out apart from this code.
TEST_F(HashKeyTest, KeysAreTheSeededDrawsInBoardOrder) {
  EXPECT_EQ(hash->baseKey, 0x1388f0af3a32e4c4ull);
  EXPECT_EQ(hash->banKey[FU][0x21], 0x7a8b1a8203b8a6ccull);
  EXPECT_EQ(hash->banKey[FU][0x22], 0x934f4a12a5d7ed9eull);
  EXPECT_EQ(hash->banKey[FU][0x23], 0x9dad38d00496634cull);
}

}  // namespace
