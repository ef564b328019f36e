// Record files read into the controller's game: the clock takes the times of the file, and a
// refused file leaves it as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/MersenneTwister.h"
#include "engine/board/Sfen.h"
#include "engine/game/SyoSys.h"
#include "engine/record/KifuGame.h"
#include "engine/task/Task.h"
#include "engine/game/ControllerParent.h"

namespace {

std::string TempPath(const char* name) { return std::string(SYOUGI_BINARY_DIR) + "/record-clock-" + name; }

class ControllerRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogToStderr(false);
    ASSERT_NE(SyoSys::Create_SyoSys(ControllerParent()), nullptr);
    SyoSys::SetDefaultState();
    SyoSys::TimeClear();
  }
  void TearDown() override {
    SyoSys::SetDefaultState();
    SetLogToStderr(true);
  }
};

TEST_F(ControllerRecord, CsaTimesChargeTheClockOfTheMover) {
  std::string path = TempPath("timed.csa");
  std::ofstream(path) << "PI\n+\n+7776FU,T7\n-3334FU\nT12\n+2726FU\n%TORYO\n";
  SyoSys* sys = SyoSys::s_pInst;
  ASSERT_EQ(CKifu::CsaFile2Kifu(path.c_str(), sys->board), 1) << KifuLastError().reason;
  EXPECT_EQ(sys->timeTotal[0], 7);
  EXPECT_EQ(sys->timeTotal[1], 12);
  EXPECT_EQ(g_nTurnCount, FIRST_TESU + 3);
  EXPECT_EQ(g_nTurn, 1);
  // The game board is left at the start position; the moves wait in the record.
  EXPECT_EQ(sys->board->ban[0x83], 0x01);
  EXPECT_EQ(g_KifuWork[3].move.to, 0x78);

  std::string bad = TempPath("bad.csa");
  std::ofstream(bad) << "PI\n+\n+7776FU,T30\n-3335FU\n";
  EXPECT_EQ(CKifu::CsaFile2Kifu(bad.c_str(), sys->board), 0);
  EXPECT_EQ(sys->timeTotal[0], 7);
  EXPECT_EQ(KifuLastError().line, 4);
}

TEST_F(ControllerRecord, ControllerGameWritesWithItsPlayerNames) {
  std::snprintf(g_cUserName[0], USER_NAME_MAX, "%s", "先手さん");
  std::snprintf(g_cUserName[1], USER_NAME_MAX, "%s", "後手さん");
  std::string path = TempPath("names.csa");
  ASSERT_EQ(CKifu::Kifu2CsaFile(path.c_str()), 1);
  KIFU_GAME g;
  KIFU_ERROR e;
  ASSERT_EQ(ReadRecordGameFile(path.c_str(), &g, &e), 1) << e.reason;
  EXPECT_EQ(g.names[0], "先手さん");
  EXPECT_EQ(g.names[1], "後手さん");
  EXPECT_TRUE(g.moves.empty());
  g_cUserName[0][0] = g_cUserName[1][0] = '\0';
}

// Legal replies of `player` on `board` under the exact rules, king captures left out.
std::vector<MOVE_TE> LegalMoves(const SyoBan& board, int player) {
  static MOVE_TE list[1024];
  SyoBan& b = const_cast<SyoBan&>(board);
  const int n = b.MoveAllGeneraterExact(list, player);
  std::vector<MOVE_TE> legal;
  for (int i = 0; i < n; ++i) {
    if (!b.IsOuteAfter(list[i], player) && (list[i].capType & 0x0F) != OU) legal.push_back(list[i]);
  }
  return legal;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A 130-move game from the even start played as the match plays it (SyoSys::Move, then
// ChangeTurn), every move a seeded random pick among the legal ones that does not mate, so
// the game runs its full length. It is not a game anyone played; it has the captures, drops,
// promotions and recaptures on one square that a real game has. Written by the controller as
// CSA and through the game writer as Shift_JIS KIF with CRLF, as UTF-8 KIF, and as UTF-8 KIF
// with a byte-order mark, every copy reads back to the same moves from move 1 on and to the
// same final position.
TEST_F(ControllerRecord, EvenGameOfOverAHundredMovesRoundTripsThroughEveryFormat) {
  SyoSys* sys = SyoSys::s_pInst;
  SyoSys::GameStart();
  MtState rng{};
  InitMt_r(&rng, 11);
  std::vector<MOVE_TE> played;
  std::unique_ptr<SyoBan> after(NewScratchBoard());
  int drops = 0, promotions = 0, recaptures = 0;
  for (int ply = 0; ply < 130; ++ply) {
    std::vector<MOVE_TE> legal = LegalMoves(*sys->board, g_nTurn);
    ASSERT_FALSE(legal.empty());
    MOVE_TE m;
    for (;;) {
      const int k = NextIntEx_r(&rng, static_cast<int>(legal.size()));
      m = legal[k];
      after->Copy(*sys->board);
      after->Move(m, 0);
      after->KikiStackClear();
      if (!LegalMoves(*after, !g_nTurn).empty() || legal.size() == 1) break;
      legal.erase(legal.begin() + k);  // a mate would end the game early
    }
    if (!Uty_IsBanIn(m.from)) {
      // The match picks a piece in hand with IsCatch, which takes the top of the pile, as the
      // record readers do: records do not say which of two pawns in hand was dropped.
      MOVE_TE pick;
      ASSERT_EQ(SyoSys::IsCatch(m.from, g_nTurn, &pick), 1);
      m.index = pick.index;
      ++drops;
    }
    promotions += m.nari;
    recaptures += !played.empty() && played.back().to == m.to;
    ASSERT_EQ(SyoSys::Move(m), 1) << "move " << ply + 1;
    played.push_back(m);
    SyoSys::ChangeTurn();
    SyoSys::Copy_Ban2Think();
  }
  EXPECT_GT(drops, 0);
  EXPECT_GT(promotions, 0);
  EXPECT_GT(recaptures, 0);
  ASSERT_EQ(g_nTurnCount, FIRST_TESU + 130);
  ASSERT_EQ(std::memcmp(&g_KifuWork[1].move, &played[0], sizeof(MOVE_TE)), 0);
  const std::string finalSfen = SfenWrite(*sys->board, g_nTurn);

  const std::string csa = TempPath("long.csa"), kif = TempPath("long.kif"), kifu = TempPath("long.kifu"),
                    bom = TempPath("long-bom.kif");
  ASSERT_EQ(CKifu::Kifu2CsaFile(csa.c_str()), 1);
  KIFU_GAME game;
  KIFU_ERROR e;
  ASSERT_EQ(KifuGameFromRecord(*sys->board, &game, &e), 1) << e.reason;
  ASSERT_EQ(WriteRecordGameFile(kif.c_str(), game, &e), 1) << e.reason;
  ASSERT_EQ(WriteRecordGameFile(kifu.c_str(), game, &e), 1) << e.reason;
  std::ofstream(bom, std::ios::binary) << "\xEF\xBB\xBF" << ReadBytes(kifu);

  std::string text;
  RecordEncoding encoding;
  const std::string sjis = ReadBytes(kif);
  ASSERT_TRUE(DecodeRecordText(sjis, &text, &encoding, &e));
  EXPECT_EQ(encoding, RecordEncoding::ShiftJis);
  EXPECT_NE(sjis.find("\r\n"), std::string::npos);
  ASSERT_TRUE(DecodeRecordText(ReadBytes(bom), &text, &encoding, &e));
  EXPECT_EQ(encoding, RecordEncoding::Utf8Bom);

  for (const std::string& path : {csa, kif, kifu, bom}) {
    SCOPED_TRACE(path);
    KIFU_GAME back;
    ASSERT_EQ(ReadRecordGameFile(path.c_str(), &back, &e), 1) << e.line << ": " << e.reason;
    ASSERT_EQ(back.moves.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i) {
      EXPECT_EQ(std::memcmp(&back.moves[i], &played[i], sizeof(MOVE_TE)), 0) << "move " << i + 1;
    }
    ASSERT_EQ(ReplayKifuGame(back, after.get()), 1);
    EXPECT_EQ(SfenWrite(*after, static_cast<int>(back.moves.size()) % 2), finalSfen);
  }

  // Read into the controller's record, the game starts again at record 1.
  CKifu::ClearData(0);
  ASSERT_EQ(CKifu::CsaFile2Kifu(csa.c_str(), sys->board), 1) << KifuLastError().reason;
  EXPECT_EQ(g_nTurnCount, FIRST_TESU + 130);
  EXPECT_EQ(std::memcmp(&g_KifuWork[1].move, &played[0], sizeof(MOVE_TE)), 0);
  EXPECT_EQ(std::memcmp(&g_KifuWork[130].move, &played[129], sizeof(MOVE_TE)), 0);
  for (const std::string& path : {csa, kif, kifu, bom}) std::remove(path.c_str());
}

}  // namespace
