#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/MersenneTwister.h"
#include "engine/board/Sfen.h"
#include "engine/game/SyoSys.h"
#include "engine/hash/SyoHash.h"
#include "engine/record/Kifu.h"
#include "engine/record/SyoOpening.h"
#include "engine/search/BestMove.h"
#include "engine/search/SyoThink.h"
#include "base/Log.h"
#include "engine/task/Task.h"
#include "engine/game/ControllerParent.h"

namespace {

int64_t s_FakeNow = 0;
int64_t FakeClock() { return s_FakeNow; }

// Every test starts from the default state. The controller logs every position and move; the
// tests keep those lines off the terminal.

class SyoSysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogToStderr(false);
    sys = SyoSys::Create_SyoSys(ControllerParent());
    ASSERT_NE(sys, nullptr);
    SyoSys::SetDefaultState();
    SyoSys::TimeClear();
    SyoSys::SetOddNumberTurn(0);
  }
  void TearDown() override {
    SyoSys::s_pWallClock = saved;
    SyoSys::SetDefaultState();
    SetLogToStderr(true);
  }

  void LayOut(const std::string& sfen) {
    SFEN_POSITION pos;
    std::string error;
    ASSERT_EQ(SfenRead(sfen, &pos, &error), 1) << error;
    ASSERT_EQ(SyoSys::SetSituation(pos.setup), 1);
  }

  // A legal move of `player` on the game board chosen by `rng`, never a king capture.
  MOVE_TE RandomLegal(MtState* rng, int player) {
    std::vector<MOVE_TE> moves(1024), legal;
    const int n = sys->board->MoveAllGenerater(moves.data(), player);
    for (int i = 0; i < n; ++i) {
      if (!sys->board->IsOuteAfter(moves[i], player) && (moves[i].capType & 0x0F) != OU) {
        legal.push_back(moves[i]);
      }
    }
    if (legal.empty()) return g_ZeroMove;
    return legal[NextIntEx_r(rng, static_cast<int>(legal.size()))];
  }

  SyoSys* sys = nullptr;
  SyoSys::WallClock saved = SyoSys::s_pWallClock;
};

bool Same(const MOVE_TE& a, const MOVE_TE& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(SyoSysTest, OneControllerPerProcessSetUpOnce) {
  EXPECT_EQ(sys->ready, 1);
  EXPECT_STREQ(sys->m_pName, "SyougiSystem");
  EXPECT_EQ(sys->m_pParent, ControllerParent());
  EXPECT_EQ(sys->hash, SyoHash::s_pInst);
  EXPECT_EQ(sys->think->hashLink, sys->hash);
  EXPECT_EQ(sys->hash->board, sys->think);
  ASSERT_NE(sys->think->openingBook, nullptr);
  EXPECT_EQ(sys->think->openingBook->names, "basebook.kif,openingbook.kif");
  EXPECT_EQ(sys->think->OpeningBook(), 0);
  EXPECT_EQ(g_nPlayer[0], 0);
  EXPECT_EQ(g_nPlayer[1], 1);

  std::strcpy(g_cUserName[0], "sente");
  SyoOpening* book = sys->think->openingBook;
  const int children = ControllerParent()->HowManyChild();
  EXPECT_EQ(SyoSys::Create_SyoSys(ControllerParent()), sys);
  EXPECT_STREQ(g_cUserName[0], "sente");  // TaskInit did not run again
  EXPECT_EQ(sys->think->openingBook, book);
  EXPECT_EQ(ControllerParent()->HowManyChild(), children);
  g_cUserName[0][0] = '\0';
}

// A new even game starts both boards afresh and empties both tables: nothing a search stored
// for the last game may be served in this one, and the key is that of the new search board.
TEST_F(SyoSysTest, InitHirateResetsBothBoardsAndEmptiesBothTables) {
  SyoHash* h = sys->hash;
  LayOut("4k4/9/9/9/9/9/9/9/4K4 b - 1");
  sys->think->Copy(*sys->board);
  h->HashEntryMake();
  MOVE_TE none{};
  h->Hash_RecordValue(&none, 120, 3.0f, 0 | (HASH_FLAG_ALL << 2));
  h->Hash_TumeRecordValue(0, 0, SyoHash::TumeResult(TUME_PROVED, 1, 0), nullptr);
  ASSERT_NE(h->Hash_GetSameEntry(0), nullptr);
  ASSERT_EQ(h->Hash_TumeExist(0, 0, nullptr, nullptr), TUME_PROVED);
  const uint64_t oldKey = h->hashKey;

  SyoSys::Init_Hirate();
  EXPECT_EQ(SfenWrite(*sys->board, 0), kSfenHirate);
  EXPECT_EQ(SfenWrite(*sys->think, 0), kSfenHirate);
  uint64_t key;
  SyoHash::CreateHash(sys->think, &key, nullptr);
  EXPECT_EQ(h->hashKey, key);
  EXPECT_NE(h->hashKey, oldKey);
  h->hashKey = oldKey;  // the old position's slots, looked up again
  EXPECT_EQ(h->Hash_GetEntry(0, 0), nullptr);
  EXPECT_EQ(h->Hash_GetTumeEntry(oldKey), nullptr);
  h->HashEntryMake();
}

TEST_F(SyoSysTest, MoveNumbersAndTurns) {
  EXPECT_EQ(SyoSys::GetTesu2Turn(0), 1);
  EXPECT_EQ(SyoSys::GetTesu2Turn(1), 0);
  EXPECT_EQ(SyoSys::GetTesu2Turn(2), 1);
  SyoSys::SetOddNumberTurn(1);
  EXPECT_EQ(SyoSys::GetTesu2Turn(1), 1);
  EXPECT_EQ(SyoSys::GetTesu2Turn(4), 0);
  SyoSys::SetOddNumberTurn(0);

  // Counters reset to zero for a new game come back to move 1, the first-move player's turn.
  g_nTurnCount = 0;
  g_nCurrentTesu = 0;
  EXPECT_EQ(SyoSys::GameStart(), 0);
  EXPECT_EQ(g_nTurnCount, 1);
  EXPECT_EQ(g_nCurrentTesu, 1);
  SyoSys::ChangeTurn();
  EXPECT_EQ(g_nTurn, 1);
  EXPECT_EQ(g_nTurnCount, 2);
  EXPECT_EQ(g_nCurrentTesu, 2);
}

TEST_F(SyoSysTest, IsCatchByPlayerAndPile) {
  // Upper king 5a with two silvers in hand, lower king 5i, a lower pawn 5g.
  LayOut("4k4/9/9/9/9/9/4P4/9/4K4 b 2s 1");
  SyoBan* b = sys->board;
  b->ban[0x65] = ISHI;  // a stone on 5e
  b->banInfo[0x65] = STONE_INDEX;
  MOVE_TE m;
  struct Case {
    int sq, player, expected;
  } cases[] = {
      {0x25, 0, 0}, {0x25, 1, 1},  {0x25, 2, 1}, {0xA5, 0, 1},
      {0xA5, 1, 0}, {0x85, 0, 1},  {0x55, 2, 0},  // empty square
      {0x65, 2, 0}, {0x65, 0, 0},                 // stones never move
      {0xF4, 1, 1}, {0xF4, 2, 1},  {0xF4, 0, 0},  // upper silvers in hand
      {0xD1, 0, 0}, {0xD4, 2, 0},                 // empty piles
      {0xD9, 0, 0}, {0xF9, 1, 0},  {0xD9, 2, 0},  // empty stone supplies
      {0xF4, 3, 0}, {0xA5, -1, 0},                // no such player
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SyoSys::IsCatch(c.sq, c.player, &m), c.expected)
        << std::hex << c.sq << " player " << c.player;
  }
  // Codes that are neither a square nor a hand code are refused for every player value.
  for (int sq : {0x00, 0x0E, 0x10, 0x1E, 0x2A, 0x2F, 0xB5, 0xC0, 0xD0, 0xDA, 0xE5, 0xF0, 0xFA, 0xFF,
                 -1, 256}) {
    for (int player : {0, 1, 2}) EXPECT_EQ(SyoSys::IsCatch(sq, player, &m), 0) << std::hex << sq;
  }

  ASSERT_EQ(SyoSys::IsCatch(0x25, 2, &m), 1);
  EXPECT_EQ(m.from, 0x25);
  EXPECT_EQ(m.index, 1);
  EXPECT_EQ(m.type, 0x28);
  EXPECT_EQ(m.to, 0);
  ASSERT_EQ(SyoSys::IsCatch(0xF4, 1, &m), 1);
  EXPECT_EQ(m.index, b->daiList[0x24][2]);  // the silver added last
  EXPECT_EQ(m.type, 0x24);

  b->GoDaiAdd(STONE_INDEX, 0);
  g_nTurn = 0;
  ASSERT_EQ(SyoSys::IsCatch(0xD9, 0, &m), 1);
  EXPECT_EQ(m.index, STONE_INDEX);
  EXPECT_EQ(m.type, ISHI);
  EXPECT_EQ(SyoSys::IsCatch(0xD9, 1, &m), 0);
  g_nTurn = 1;
  ASSERT_EQ(SyoSys::IsCatch(0xD9, 2, &m), 1);
  EXPECT_EQ(m.type, ISHI | UPPER_BIT);
}

TEST_F(SyoSysTest, IsRuleRefusesEmptyRecordsAndAsksTheBoard) {
  MOVE_TE m{};
  EXPECT_EQ(SyoSys::IsRule(m, 0), 0);
  sys->board->SetMoveTe(&m, sys->board->BanGetIndex(0x87), 0x77, 0);
  EXPECT_EQ(SyoSys::IsRule(m, 0), 1);
  EXPECT_EQ(SyoSys::IsRule(m, 1), 0);
  MOVE_TE far = m;
  far.to = 0x57;  // a pawn does not move two squares
  EXPECT_EQ(SyoSys::IsRule(far, 0), 0);
  MOVE_TE low = m;
  low.from = 0x20;
  EXPECT_EQ(SyoSys::IsRule(low, 0), 0);
}

TEST_F(SyoSysTest, ClockChargesWholeSecondsAndAtLeastOne) {
  SyoSys::s_pWallClock = FakeClock;
  s_FakeNow = 1000;
  SyoSys::TimeStart(0);
  EXPECT_EQ(sys->timeMove[0], -1);
  SyoSys::TimeEnd(0);  // within the same second
  EXPECT_EQ(sys->timeTotal[0], 1);
  SyoSys::TimeStart(0);
  s_FakeNow = 1007;
  EXPECT_EQ(SyoSys::TimeElapsed(0), 7) << "the running move so far";
  EXPECT_EQ(SyoSys::TimeElapsed(1), 0) << "no move of player 1 runs";
  SyoSys::TimeEnd(0);
  EXPECT_EQ(sys->timeTotal[0], 8);
  EXPECT_EQ(SyoSys::TimeElapsed(0), 0) << "the move has ended";
  SyoSys::TimeStart(1);
  SyoSys::TimeSet(1, 30);  // a fixed time replaces the running one
  s_FakeNow = 2000;
  SyoSys::TimeEnd(1);
  EXPECT_EQ(sys->timeTotal[1], 30);
  EXPECT_EQ(sys->timeTotal[0], 8);
  SyoSys::TimeClear();
  EXPECT_EQ(sys->timeTotal[0] + sys->timeTotal[1] + sys->timeMove[0] + sys->timeMove[1], 0);
}

TEST_F(SyoSysTest, CheckAndGameEndQuestions) {
  LayOut("4k4/9/9/9/4R4/9/9/9/4K4 w - 1");  // a lower rook checks the upper king
  EXPECT_EQ(SyoSys::IsOute(1), 1);
  EXPECT_EQ(SyoSys::IsOute(0), 0);
  EXPECT_EQ(SyoSys::IsGameEnd(0), 1);
  EXPECT_EQ(SyoSys::IsGameEnd(1), 0);
}

// A game played as the match plays it: a move, the turn passed, the search board refreshed.
// Every move lands in its own record with the key of the position it led to, and the game
// written as CSA reads back move for move, the first included.
TEST_F(SyoSysTest, PlayedGameIsRecordedAndReadsBack) {
  g_nTurnCount = 0;
  g_nCurrentTesu = 0;
  SyoSys::GameStart();
  MtState rng{};
  InitMt_r(&rng, 5);
  std::vector<MOVE_TE> played;
  for (int ply = 0; ply < 80; ++ply) {
    const MOVE_TE m = RandomLegal(&rng, g_nTurn);
    if (m.index == 0) break;
    const int n = g_nTurnCount;
    const uint64_t searchKey = sys->hash->hashKey;
    ASSERT_EQ(SyoSys::Move(m), 1);
    EXPECT_EQ(sys->hash->hashKey, searchKey) << "the search side's bracket must restore the key";
    uint64_t key;
    uint32_t hands[2];
    SyoHash::CreateHash(sys->board, &key, hands);
    EXPECT_TRUE(Same(g_KifuWork[n].move, m)) << "move " << n;
    EXPECT_EQ(g_KifuWork[n].key, key) << "move " << n;
    EXPECT_EQ(g_KifuWork[n].hand[0], hands[0]);
    EXPECT_EQ(g_KifuWork[n].hand[1], hands[1]);
    EXPECT_EQ(sys->board->kikiLevel, 0);
    played.push_back(m);
    SyoSys::ChangeTurn();
    SyoSys::Copy_Ban2Think();
  }
  ASSERT_GE(played.size(), 60u);
  EXPECT_EQ(g_nTurnCount, static_cast<int>(played.size()) + 1);
  EXPECT_TRUE(Same(g_KifuWork[0].move, g_ZeroMove));

  const std::string path = std::string(SYOUGI_BINARY_DIR) + "/syosys_played_game.csa";
  ASSERT_EQ(CKifu::Kifu2CsaFile(path.c_str()), 1);
  const std::string finalSfen = SfenWrite(*sys->board, g_nTurn);
  ClearBestMove();
  CKifu::ClearData(0);
  auto back = std::make_unique<SyoBan>();
  ASSERT_EQ(CKifu::CsaFile2Kifu(path.c_str(), back.get()), 1);
  ASSERT_EQ(g_nTurnCount, static_cast<int>(played.size()) + 1);
  for (size_t i = 0; i < played.size(); ++i) {
    MOVE_TE m;
    CKifu::GetMoveTe(&m, static_cast<int>(i) + 1);
    EXPECT_EQ(m.from, played[i].from) << "move " << i + 1;
    EXPECT_EQ(m.to, played[i].to) << "move " << i + 1;
    EXPECT_EQ(m.nari, played[i].nari) << "move " << i + 1;
    ASSERT_EQ(back->Move(m, 0), 1);
    back->KikiStackClear();
  }
  EXPECT_EQ(SfenWrite(*back, g_nTurn), finalSfen);
  std::remove(path.c_str());
}

TEST_F(SyoSysTest, RefusedMovesChangeAndRecordNothing) {
  SyoSys::GameStart();
  unsigned char before[256];
  std::memcpy(before, sys->board->ban, sizeof before);
  const KIFU_RECORD recordBefore = g_KifuWork[g_nTurnCount];

  // A stone placement from an empty supply: the board refuses it.
  MOVE_TE place{};
  place.from = STONE_SUPPLY_LOWER;
  place.to = 0x65;
  place.index = STONE_INDEX;
  place.type = ISHI;
  EXPECT_EQ(SyoSys::Move(place), 0);
  EXPECT_EQ(std::memcmp(before, sys->board->ban, sizeof before), 0);
  EXPECT_EQ(std::memcmp(&recordBefore, &g_KifuWork[g_nTurnCount], sizeof recordBefore), 0);

  // The game record ends at move 1023: the move after it is not played.
  MOVE_TE m{};
  sys->board->SetMoveTe(&m, sys->board->BanGetIndex(0x87), 0x77, 0);
  g_nTurnCount = KIFU_RECORD_MAX - 1;
  ASSERT_EQ(SyoSys::Move(m), 1);
  EXPECT_TRUE(Same(g_KifuWork[KIFU_RECORD_MAX - 1].move, m));
  SyoSys::ChangeTurn();
  std::memcpy(before, sys->board->ban, sizeof before);
  MOVE_TE reply{};
  sys->board->SetMoveTe(&reply, sys->board->BanGetIndex(0x47), 0x57, 0);
  EXPECT_EQ(SyoSys::Move(reply), 0);
  EXPECT_EQ(std::memcmp(before, sys->board->ban, sizeof before), 0);
  g_nTurnCount = 0;
  EXPECT_EQ(SyoSys::Move(reply), 0);
}

TEST_F(SyoSysTest, ComputerStonePlacementLeavesTheSearchBoardAndKeyAlone) {
  SyoSys::GameStart();
  sys->board->GoDaiAdd(STONE_INDEX, 1);
  SyoSys::Copy_Ban2Think();
  g_nTurn = 1;
  ASSERT_EQ(g_nPlayer[1], 1);
  unsigned char before[256];
  std::memcpy(before, sys->think->ban, sizeof before);
  const uint64_t key = sys->hash->hashKey;
  MOVE_TE place{};
  place.from = STONE_SUPPLY_UPPER;
  place.to = 0x65;
  place.index = STONE_INDEX;
  place.type = ISHI | UPPER_BIT;
  ASSERT_EQ(SyoSys::Move(place), 1);
  EXPECT_EQ(sys->board->ban[0x65], ISHI);
  EXPECT_EQ(std::memcmp(before, sys->think->ban, sizeof before), 0);
  EXPECT_EQ(sys->hash->hashKey, key);
}

// A stone on 0x64 cuts the lower rook's line from 0x94 up to 0x24, the upper king's one escape
// from a pawn dropped on 0x33 (the gold guards the pawn, the lance 0x22 and 0x32). The drop is
// then no mate and must be allowed; with the rook's old entry on 0x24 left in the attack map
// it read as a pawn-drop mate.
TEST_F(SyoSysTest, AStoneThatCutsALineFreesThePawnDrop) {
  LayOut("2k6/9/2G6/9/9/9/9/1L1R5/8K b P 1");
  SyoSys::GameStart();
  g_nTurn = 0;
  EXPECT_EQ(sys->board->IsUtifuTume(FU, 0x33), 1) << "with the rook's line open it is mate";
  sys->board->GoDaiAdd(STONE_INDEX, 0);
  MOVE_TE place{};
  place.from = STONE_SUPPLY_LOWER;
  place.to = 0x64;
  place.index = STONE_INDEX;
  place.type = ISHI;
  ASSERT_EQ(SyoSys::Move(place), 1);
  EXPECT_EQ(sys->board->kikiNum[0][0x24], 0) << "the cut line still attacks beyond the stone";
  EXPECT_EQ(sys->board->IsUtifuTume(FU, 0x33), 0);
  EXPECT_EQ(sys->board->IsPut(FU, 0x33), 1);
}

}  // namespace
