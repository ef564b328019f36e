// Record files read into the controller's game: the clock takes the times of the file, and a
// refused file leaves it as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "base/Log.h"
#include "engine/game/SyoSys.h"
#include "engine/record/KifuGame.h"
#include "engine/task/Task.h"

namespace {

std::string TempPath(const char* name) { return std::string(SYOUGI_BINARY_DIR) + "/record-clock-" + name; }

class ControllerRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogToStderr(false);
    static Task* parent = Task::Create(nullptr);
    ASSERT_NE(SyoSys::Create_SyoSys(parent), nullptr);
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

}  // namespace
