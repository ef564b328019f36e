#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "ThinkFixture.h"
#include "engine/record/Kifu.h"

namespace {

using SearchEdgeTest = ThinkFixture;

// Upper king 5a, a lower gold on 5c and another in hand: G*5b mates at once.
const char* const kMateIn1 = "4k4/9/4G4/9/9/9/9/9/4K4 b G 1";
// The lower king on 9i is in check from a knight on 8g and its one escape is taking it with
// the pawn on 8h.
const char* const kSingleEscape = "4k4/9/9/9/9/9/pn7/PPg6/KL7 b - 1";
// Upper to move, king on 1a held by a gold on 2c and a knight on 3c; whatever it does,
// G*1b mates.
const char* const kUpperLost = "8k/9/p5NG1/9/9/9/9/9/4K4 w G 1";

// Whether `m` mates: a check after which the defender has no legal move.
bool Mates(SyoThink* t, const MOVE_TE& m, int attacker) {
  MOVE_TE legal[MOVE_LIST_MAX];
  t->SyoBan::Move(m, 0);
  const bool check = t->IsTumi(attacker) != 0;
  const int replies = LegalMoveAll(t, legal, !attacker, PERFT_EXACT_RULES);
  t->SyoBan::ReMove(m, 0);
  return check && replies == 0;
}

// Whether `m` forces mate in three: a check after which every reply allows a mate.
bool MatesInThree(SyoThink* t, const MOVE_TE& m, int attacker) {
  MOVE_TE replies[MOVE_LIST_MAX], answers[MOVE_LIST_MAX];
  t->SyoBan::Move(m, 0);
  bool forced = t->IsTumi(attacker) != 0;
  const int n = LegalMoveAll(t, replies, !attacker, PERFT_EXACT_RULES);
  for (int k = 0; k < n && forced; ++k) {
    t->SyoBan::Move(replies[k], 0);
    const int a = LegalMoveAll(t, answers, attacker, PERFT_EXACT_RULES);
    bool mate = false;
    for (int j = 0; j < a && !mate; ++j) mate = Mates(t, answers[j], attacker);
    t->SyoBan::ReMove(replies[k], 0);
    forced = mate;
  }
  t->SyoBan::ReMove(m, 0);
  return forced && n > 0;
}

TEST_F(SearchEdgeTest, KingCaptureScoresBeforeAnyTableLookup) {
  // Lower to move with the upper king en prise to a rook on its file.
  LayOut("4k4/9/9/9/9/9/9/4R4/3K5 b - 1");
  // A stored result for this very position that would cut the node with another value.
  hash->Hash_RecordValue(nullptr, -5, 20.0f, static_cast<int>(HASH_FLAG_ALL << 2) | 0);
  ASSERT_EQ(hash->Hash_Exist(0, 100, 0.5f, 0), 1);
  s_DepthLight = 0;
  EXPECT_EQ(think->ab_max(0, 100, 3), VALUE_WINDOW);
  think->ply = 0;
  EXPECT_EQ(think->PVS_max(0, 100, 3.0f, nullptr), VALUE_WINDOW);
  EXPECT_EQ(think->NormalSerch(0, 1, 0), VALUE_WINDOW);
  // On an empty table the capture is what the node leaves for the position.
  hash->Hash_TblClear();
  s_DepthLight = 0;
  EXPECT_EQ(think->ab_max(0, 100, 3), VALUE_WINDOW);
  uint32_t packed = 0;
  ASSERT_EQ(hash->Hash_GetBestMove(0, &packed, true), 1);
  EXPECT_EQ((packed >> 8) & 0xFF, 0x25u);
}

TEST_F(SearchEdgeTest, FullWidthStoresNeverCutButTheKingCaptureStoreAnswers) {
  // Three king moves, none reaching the window: the node stores value 0 as a complete node of
  // the full-width search, which no later probe may cut on.
  LayOut("4k4/9/9/9/9/9/9/9/K8 b - 1");
  s_DepthLight = 0;
  EXPECT_EQ(think->ab_max(900000, VALUE_WINDOW, 1), 900000);
  const HASH_ENTRY* e = hash->Hash_GetSameEntry(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->value, 0);
  EXPECT_EQ(e->flag, HASH_FLAG_ALL | HASH_FLAG_FULL_WIDTH);
  EXPECT_EQ(e->move, 0u);
  EXPECT_EQ(hash->Hash_Exist(-VALUE_WINDOW, -1, 0.0f, 0), 0);

  // Upper to move can take the lower king: ab_min stores it under side 1 at depth 0, and a
  // later depth-0 probe of the same position is answered by it.
  LayOut("4k4/9/9/9/9/9/9/4r4/4K4 w - 1");
  s_DepthLight = 0;
  EXPECT_EQ(think->ab_min(-VALUE_WINDOW, VALUE_WINDOW, 2), -VALUE_WINDOW);
  EXPECT_EQ(hash->Hash_Exist(-VALUE_WINDOW + 10, VALUE_WINDOW, 0.0f, 1), 1);
  EXPECT_EQ(hash->Hash_NodeValue(1), -VALUE_WINDOW);
}

TEST_F(SearchEdgeTest, MatedSideGetsTheZeroMoveEvenWithAStoredMoveForThePosition) {
  // Upper is mated: gold on 5b guarded by a silver, both pawns beside the king.
  LayOut("3pkp3/4G4/4S4/9/9/9/9/9/4K4 w - 1");
  ASSERT_EQ(LegalCount(1), 0);
  // A move for this position in the table, as a full-width store would leave it: the pawn
  // push 6a6b, which leaves the king to be taken.
  MOVE_TE push = g_ZeroMove;
  think->SetMoveTe(&push, think->BanGetIndex(0x26), 0x36, 0);
  hash->Hash_RecordValue(&push, 0, 0.0f,
                         static_cast<int>((HASH_FLAG_ALL | HASH_FLAG_FULL_WIDTH) << 2) | 1);
  think->AllSerch(1, 1, 0);
  MOVE_TE best;
  GetBestMove(&best, 0);
  EXPECT_EQ(best.from, 0);
  for (int level = 0; level <= 4; ++level) {
    MOVE_TE m;
    ThinkAt(level, &m);
    EXPECT_EQ(m.from, 0) << "level " << level;
  }
}

// A bishop check from 1e that only a pawn drop answers: 4h is barred by the pawn on 4c, and
// 3g and 2f are squares no lower piece defends, which the escape generator leaves out. The
// exact rules find the drops, so the side is not mated.
TEST_F(SearchEdgeTest, CheckAnsweredOnlyByADropTheEscapeGeneratorLeavesOutIsNoMate) {
  LayOut("4k4/9/5P3/9/8b/9/9/3LP4/3PKB3 b P 1");
  ASSERT_NE(think->IsTumi(1), 0);
  MOVE_TE legal[MOVE_LIST_MAX];
  const int n = LegalMoveAll(think.get(), legal, 0, PERFT_EXACT_RULES);
  ASSERT_EQ(n, 2);  // P*3g and P*2f
  think->SetAttacker(1);
  int proofs[MOVE_LIST_MAX], disproofs[MOVE_LIST_MAX];
  EXPECT_EQ(think->MoveEscapeGenerater(think->moveList[0], proofs, disproofs, 1), 0);

  think->AllSerch(0, 1, 0);  // the match's test whether a person in check is mated
  MOVE_TE best;
  GetBestMove(&best, 0);
  EXPECT_TRUE(IsLegal(best, 0));
  for (int level = 0; level <= 4; ++level) {
    LayOut("4k4/9/5P3/9/8b/9/9/3LP4/3PKB3 b P 1");
    MOVE_TE m;
    ThinkAt(level, &m);
    EXPECT_TRUE(IsLegal(m, 0)) << "level " << level;
    EXPECT_EQ(m.from, 0xD1) << "level " << level;
  }
}

TEST_F(SearchEdgeTest, MatePreCheckOnlyFromLevelTwoAndNeverInCheck) {
  struct Case {
    int level;
    int from;
  } cases[] = {{0, 1}, {1, 1}, {2, 3}, {3, 3}, {4, 3}};
  for (const Case& c : cases) {
    LayOut(kMateIn1);
    MOVE_TE m;
    EXPECT_EQ(ThinkAt(c.level, &m), c.from) << "level " << c.level;
    if (c.level >= 2) {
      EXPECT_TRUE(Mates(think.get(), m, 0)) << "level " << c.level;
    }
  }
  // In check the pre-check is skipped at every level (and the single escape is played).
  for (int level = 2; level <= 4; ++level) {
    LayOut(kSingleEscape);
    MOVE_TE m;
    EXPECT_EQ(ThinkAt(level, &m), 1) << "level " << level;
    EXPECT_EQ(m.to, 0x82) << "level " << level;
  }
}

TEST_F(SearchEdgeTest, StrongLevelsMateInOneAndThreeAndTakeAHangingRook) {
  struct Case {
    const char* sfen;
    int plies;  // 1 or 3: a mate of that length; 0: the rook on 5e must be taken
  } cases[] = {
      {kMateIn1, 1},
      {"3sks3/9/4S4/9/9/8B/9/9/9 b S 1", 3},
      {"9/4k4/9/4P4/9/9/9/9/9 b 2G2r2b4s4n4l17p 1", 3},
      {"4k4/9/9/9/4r4/9/9/9/4K3B b - 1", 0},
      {"4k3b/9/9/9/4R4/9/9/9/4K4 w - 1", 0},
  };
  for (const Case& c : cases) {
    for (int level = 2; level <= 4; ++level) {
      LayOut(c.sfen);
      const int side = g_nTurn;
      MOVE_TE m;
      ThinkAt(level, &m);
      ASSERT_TRUE(IsLegal(m, side)) << c.sfen << " level " << level;
      if (c.plies == 1) {
        EXPECT_TRUE(Mates(think.get(), m, side)) << c.sfen << " level " << level;
      } else if (c.plies == 3) {
        EXPECT_TRUE(MatesInThree(think.get(), m, side))
            << c.sfen << " level " << level << " " << MoveToUsi(m);
      } else {
        EXPECT_EQ(m.to, 0x65) << c.sfen << " level " << level << " " << MoveToUsi(m);
        EXPECT_EQ(m.capType & 0x0F, HI) << c.sfen << " level " << level;
      }
    }
  }
}

TEST_F(SearchEdgeTest, SingleRootMoveReturnsAtOnceWithItsPathMarkCleared) {
  LayOut(kSingleEscape);
  think->ply = 0;
  EXPECT_EQ(think->PVS_max(-VALUE_WINDOW, VALUE_WINDOW, 3.0f, nullptr), 0);
  EXPECT_EQ(think->nodeCount, 0);
  MOVE_TE best;
  GetBestMove(&best, 0);
  EXPECT_EQ(best.to, 0x82);
  EXPECT_EQ(hash->Hash_CheckFlag(0, HASH_FLAG_PATH), 0);
}

// Depths the driver reports after each finished iteration.
void RecordDepth(void* ctx, int depth, int /*value*/) {
  static_cast<std::vector<int>*>(ctx)->push_back(depth);
}

TEST_F(SearchEdgeTest, NoDeeperIterationOnceTheSideToMoveIsLostButOneWhenItWins) {
  std::vector<int> depths;
  think->iterationHook = RecordDepth;
  think->iterationContext = &depths;
  LayOut(kUpperLost);
  const int lost = think->pvsSerch(1, 1);
  EXPECT_GT(lost, VALUE_MATE_DECIDED);
  EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 3}));

  // The same from the other side: upper mates, and the second iteration still runs.
  depths.clear();
  LayOut("4k4/9/9/9/9/9/1gn6/9/K8 w g 1");
  const int wins = think->pvsSerch(1, 1);
  EXPECT_LT(wins, -VALUE_MATE_DECIDED);
  EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 3, 4}));
}

TEST_F(SearchEdgeTest, PerPlyCapsEndGeneration) {
  LayOut("lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1");
  struct Case {
    int ply, cap;
  } cases[] = {{0, 64}, {1, 32}, {2, 24}, {3, 24}, {4, 20}, {9, 20}};
  for (const Case& c : cases) {
    think->ply = c.ply;
    CREATE_INDEX index{0};
    EXPECT_EQ(think->MoveSelectGenerater(0, 3.0f, c.cap, &index), 0) << "ply " << c.ply;
    EXPECT_EQ(index.stage, STAGE_DONE);
    index.stage = 0;
    std::memset(think->movedBit[c.ply], 0, sizeof(think->movedBit[c.ply]));
    EXPECT_GT(think->MoveSelectGenerater(0, 3.0f, c.cap - 1, &index), 0) << "ply " << c.ply;
  }
  think->ply = 0;
  CREATE_INDEX all{STAGE_ALL_AT_ONCE};
  std::memset(think->movedBit[0], 0, sizeof(think->movedBit[0]));
  const int n = think->MoveSelectGenerater(0, 3.0f, 0, &all);
  EXPECT_EQ(all.stage, STAGE_DONE);
  EXPECT_GE(n, 30);  // all 30 moves of the start and the pass, within the cap of 64
  EXPECT_LE(n, 64);
}

// The last ply of the work areas is a leaf whatever depth is left, so no line runs past them.
TEST_F(SearchEdgeTest, TheLastPlyIsALeaf) {
  LayOut("ln1g3nl/1r1sk1gb1/p1pppp1pp/1p4p2/9/2P4P1/PP1PPPP1P/1BSK3R1/LN1G1GSNL b s 1");
  const int leaf0 = think->NodeValue(0, -VALUE_WINDOW, VALUE_WINDOW);
  const int leaf1 = think->NodeValue(1, -VALUE_WINDOW, VALUE_WINDOW);
  think->ply = THINK_PLY_MAX - 1;
  const int64_t before = think->nodeCount;
  EXPECT_EQ(think->PVS_max(-VALUE_WINDOW, VALUE_WINDOW, 6.0f, nullptr), leaf0);
  EXPECT_EQ(think->PVS_min(-VALUE_WINDOW, VALUE_WINDOW, 6.0f, nullptr), leaf1);
  EXPECT_EQ(think->nodeCount, before);
  think->ply = 0;
}

// Every stage of one node, to the end: no move twice. The table's move is a gold drop with two
// golds in hand, taken back before, so the top of the pile is not the piece the generators name.
TEST_F(SearchEdgeTest, NoStageOffersAMoveAnEarlierStageOffered) {
  LayOut("ln1gk2nl/1r1s2gb1/p1pppp1pp/1p4p2/9/2P4P1/PP1PPPP1P/1BS4R1/LN2K1SNL b 2Gs 1");
  MOVE_TE drop = g_ZeroMove, other = g_ZeroMove;
  MOVE_TE legal[MOVE_LIST_MAX];
  const int n = LegalMoveAll(think.get(), legal, 0, PERFT_EXACT_RULES);
  for (int k = 0; k < n; ++k) {
    if (legal[k].from == 0xD5 && legal[k].to == 0x65) drop = legal[k];
  }
  ASSERT_EQ(drop.to, 0x65);
  for (int i = 7; i <= 10; ++i) {
    if (i != drop.index && think->komaPos[i] == 0xD5) {
      other = drop;
      other.index = i;
    }
  }
  ASSERT_NE(other.index, 0);
  think->MakeMove(other);
  think->UnmakeMove(other);
  ASSERT_EQ(think->DaiPos2Index(0xD5), other.index);
  hash->Hash_RecordValue(&drop, 10, 2.0f, static_cast<int>(HASH_FLAG_MAX_CUT << 2) | 0);

  for (int p : {0, 1, 2}) {
    think->ply = p;
    think->pathMove[p] = p == 0 ? g_ZeroMove : g_NullMove;
    CREATE_INDEX index{0};
    std::memset(think->movedBit[p], 0, sizeof(think->movedBit[p]));
    std::set<std::tuple<int, int, int, int>> seen;
    int total = 0, examined = 0, gold = 0;
    for (int batch = 0; batch < 40 && index.stage < STAGE_ALL_AT_ONCE; ++batch) {
      const int got = think->MoveSelectGenerater(0, 3.0f, examined, &index);
      for (int k = 0; k < got; ++k) {
        const MOVE_TE& m = think->moveList[p][k];
        EXPECT_TRUE(seen.insert({m.from, m.to, m.nari, m.from == 0xD5 ? 0 : m.index}).second)
            << "ply " << p << " stage " << index.stage << " " << MoveToUsi(m);
        gold += m.from == 0xD5 && m.to == 0x65;
        if (batch == 0 && k == 0) {
          EXPECT_EQ(m.to, 0x65) << "the table's move comes first";
        }
      }
      total += got;
      examined += got;
    }
    EXPECT_EQ(gold, 1) << "ply " << p;
    EXPECT_GT(total, 5) << "ply " << p;
  }
}

TEST_F(SearchEdgeTest, TheSearchRunsAtThePhaseOfThePosition) {
  LayOut("ln1g3nl/1r1sk1gb1/p1pppp1pp/1p4p2/9/2P4P1/PP1PPPP1P/1BSK3R1/LN1G1GSNL b s 1");
  const int phase = think->progressLevel;
  ASSERT_GT(phase, 0);
  MOVE_TE m;
  ThinkAt(4, &m);
  EXPECT_EQ(think->progressLevel, phase);
}

TEST_F(SearchEdgeTest, StopEndsTheSearchWithALegalMoveAndLeavesNoMarkOrChange) {
  const char* sfen = "ln1g3nl/1r1sk1gb1/p1pppp1pp/1p4p2/9/2P4P1/PP1PPPP1P/1BSK3R1/LN1G1GSNL b s 1";
  LayOut(sfen);
  uint64_t key;
  uint32_t hands[2];
  hash->CreateHash(&key, hands);
  // Raised before the search: no iteration finishes, still a legal move.
  think->RequestStop();
  MOVE_TE m;
  ThinkAt(4, &m);
  EXPECT_TRUE(IsLegal(m, 0));
  think->ClearStop();
  // Raised from another thread while the strongest level thinks.
  for (int delayMs : {1, 5, 20}) {
    Prepare();
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      think->RequestStop();
    });
    think->cpuLevel[1] = 4;
    think->Think(&m);
    stopper.join();
    EXPECT_TRUE(IsLegal(m, 0)) << delayMs;
    think->ClearStop();
    EXPECT_EQ(hash->hashKey, key);
    EXPECT_EQ(hash->daiBit[0], hands[0]);
    EXPECT_EQ(hash->daiBit[1], hands[1]);
    EXPECT_EQ(think->kikiLevel, 0);
    int marks = 0;
    for (uint32_t s = 0; s < HASH_TABLE_SIZE; ++s)
      marks += (hash->hashTbl[s].flag & HASH_FLAG_PATH) != 0;
    EXPECT_EQ(marks, 0) << delayMs;
  }
}

TEST_F(SearchEdgeTest, ValuesBeyondTheWindowAreNoMates) {
  struct Case {
    int value, plies;
  } cases[] = {
      {VALUE_WINDOW - 3, 3},  {3 - VALUE_WINDOW, 3}, {VALUE_HORIZON, -1},      {-VALUE_HORIZON, -1},
      {VALUE_REPETITION, -1}, {VALUE_WINDOW, 0},     {VALUE_MATE_DECIDED, -1}, {0, -1}};
  for (const Case& c : cases) EXPECT_EQ(MatePlies(c.value), c.plies) << c.value;
}

// The game so far: the lower rook 2h to 2g and back while the upper king steps 5a-4a-5a.
class BadMoveTest : public ThinkFixture {
 public:
  void SetUp() override {
    ThinkFixture::SetUp();
    std::memset(g_KifuWork, 0, sizeof(g_KifuWork));
    LayOut("4k4/9/9/9/9/9/9/7R1/4K4 b P 1");
    const int line[][2] = {{0x98, 0x88}, {0x25, 0x24}, {0x88, 0x98}, {0x24, 0x25}};
    int n = 1;
    for (const auto& ft : line) {
      MOVE_TE m = g_ZeroMove;
      think->SetMoveTe(&m, think->BanGetIndex(ft[0]), ft[1], 0);
      think->SyoBan::Move(m, 0);
      think->KikiStackClear();
      Record(n++, m);
    }
    g_nTurnCount = n;
    g_nTurn = 0;
    Prepare();
  }
  // The record of move n, as the controller writes it.
  void Record(int n, const MOVE_TE& m) {
    g_KifuWork[n].move = m;
    hash->HashEntryMake();
    g_KifuWork[n].key = hash->Hash_Get(0);
    g_KifuWork[n].hand[0] = hash->daiBit[0];
    g_KifuWork[n].hand[1] = hash->daiBit[1];
  }
  void TearDown() override {
    std::memset(g_KifuWork, 0, sizeof(g_KifuWork));
    ThinkFixture::TearDown();
  }
};

TEST_F(BadMoveTest, RepetitionsAreListedOnlyWhenAskedAndDominatedOnesAlways) {
  think->ClearBadMoveWork();
  think->DeleteBadMove(0, 0, 0);
  EXPECT_EQ(think->badMoveCount, 0);
  think->DeleteBadMove(0, 1, 0);
  ASSERT_EQ(think->badMoveCount, 1);
  EXPECT_EQ(think->badMove[0].from, 0x98);
  EXPECT_EQ(think->badMove[0].to, 0x88);
  EXPECT_EQ(think->badMove[0].capIndex, 1);
  MOVE_TE back = g_ZeroMove;
  think->SetMoveTe(&back, think->BanGetIndex(0x98), 0x88, 0);
  EXPECT_EQ(think->IsBadMove(0, back), 1);
  EXPECT_EQ(think->IsBadMove(1, back), 0);
  // The verdict waits in the table for the position after the move, upper to move.
  hash->Hash_Move(&back, 0, nullptr);
  EXPECT_EQ(hash->Hash_Exist(-1000, 1000, 10.0f, 1), 1);
  EXPECT_EQ(hash->Hash_NodeValue(1), -VALUE_REPETITION);
  hash->Hash_ReMove(&back, 0, nullptr);

  // Had the mover held one pawn more then, the same board now is a dominated repetition.
  g_KifuWork[1].hand[0] = SyoHash::GetDaiBit(FU, 2);
  think->ClearBadMoveWork();
  think->DeleteBadMove(0, 0, 0);
  ASSERT_EQ(think->badMoveCount, 1);
  EXPECT_EQ(think->badMove[0].capIndex, 3);
  think->ClearBadMoveWork();
  EXPECT_EQ(think->IsBadMove(0, back), 0);
}

TEST_F(BadMoveTest, OnlyTheGamesRecordsCount) {
  // A stale record just past the game's last move, left by a longer game, matches R2h-2f.
  MOVE_TE up = g_ZeroMove;
  think->SetMoveTe(&up, think->BanGetIndex(0x98), 0x78, 0);
  think->SyoBan::Move(up, 0);
  Record(g_nTurnCount, up);
  think->SyoBan::ReMove(up, 0);
  think->KikiCreate();
  hash->HashEntryMake();
  think->ClearBadMoveWork();
  think->DeleteBadMove(0, 1, 0);
  EXPECT_EQ(think->badMoveCount, 1);
  for (int k = 0; k < think->badMoveCount; ++k) EXPECT_NE(think->badMove[k].to, 0x78);
}

TEST_F(BadMoveTest, CapturesAreNeverListed) {
  std::memset(g_KifuWork, 0, sizeof(g_KifuWork));
  LayOut("4k4/9/7p1/9/9/9/9/7R1/4K4 b P 1");
  MOVE_TE take = g_ZeroMove;
  think->SetMoveTe(&take, think->BanGetIndex(0x98), 0x48, 0);
  ASSERT_NE(take.capType, 0);
  think->SyoBan::Move(take, 0);
  Record(1, take);  // the game once reached the position after the capture
  think->SyoBan::ReMove(take, 0);
  think->KikiCreate();
  g_nTurnCount = 2;
  Prepare();
  think->ClearBadMoveWork();
  think->DeleteBadMove(0, 1, 0);
  EXPECT_EQ(think->badMoveCount, 0);
}

TEST_F(SearchEdgeTest, PlainSearchNeverPassesAtTheRoot) {
  for (const char* sfen : {kSfenHirate, "4k4/9/9/9/9/9/9/9/4K4 b - 1", kUpperLost}) {
    LayOut(sfen);
    think->NormalSerch(g_nTurn, 2, 0);
    MOVE_TE best;
    GetBestMove(&best, 0);
    EXPECT_NE(best.from, NULL_POS) << sfen;
    EXPECT_TRUE(IsLegal(best, g_nTurn)) << sfen;
    EXPECT_EQ(think->ply, 0);
  }
}

}  // namespace
