// The command-line tool over records: convert and show, and how it reports a broken file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Cli() { return std::string(SYOUGI_BINARY_DIR) + "/syougi-cli"; }
std::string Temp(const char* name) { return std::string(SYOUGI_BINARY_DIR) + "/cli-test-" + name; }

// Runs a command line; returns the exit status and fills `out` with stdout and stderr.
int RunCommand(const std::string& command, std::string* out) {
  // Tests run in parallel processes: each keeps its own capture file.
  std::string capture =
      Temp((std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt").c_str());
  int status = std::system((command + " >" + capture + " 2>&1").c_str());
  std::ifstream f(capture);
  std::stringstream s;
  s << f.rdbuf();
  *out = s.str();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RecordCli : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::ifstream(Cli()).good()) GTEST_SKIP() << "syougi-cli not built";
  }
};

TEST_F(RecordCli, ConvertAndShowAGame) {
  std::string kif = Temp("game.kifu");
  std::ofstream(kif) << "手合割：平手\n   1 ７六歩(77)\n   2 ３四歩(33)\n   3 ２二角成(88)\n   4 同　銀(31)\n";
  std::string out;
  ASSERT_EQ(RunCommand(Cli() + " convert " + kif + " " + Temp("game.csa"), &out), 0) << out;
  EXPECT_EQ(out, "4 moves\n");
  ASSERT_EQ(RunCommand(Cli() + " show " + Temp("game.csa"), &out), 0) << out;
  EXPECT_NE(out.find("先手の持駒：角"), std::string::npos) << out;
  EXPECT_NE(out.find("lnsgkg1nl/1r5s1/pppppp1pp/6p2/9/2P6/PP1PPPPPP/7R1/LNSGKGSNL b Bb 1\n"), std::string::npos) << out;
}

TEST_F(RecordCli, BrokenFileGivesItsLineAndStatusTwo) {
  std::string kif = Temp("broken.kif");
  std::ofstream(kif) << "手合割：平手\n   1 ７六歩(77)\n   2 ３五歩(33)\n";
  std::string out;
  EXPECT_EQ(RunCommand(Cli() + " show " + kif, &out), 2);
  EXPECT_NE(out.find("broken.kif:3: move 2:"), std::string::npos) << out;
  EXPECT_EQ(RunCommand(Cli() + " convert " + kif + " " + Temp("broken.csa"), &out), 2);
  EXPECT_FALSE(std::ifstream(Temp("broken.csa")).good());
  EXPECT_EQ(RunCommand(Cli() + " show", &out), 2);
}

}  // namespace
