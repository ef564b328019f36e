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
      Temp((std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt")
               .c_str());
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
  std::ofstream(kif)
      << "手合割：平手\n   1 ７六歩(77)\n   2 ３四歩(33)\n   3 ２二角成(88)\n   4 同　銀(31)\n";
  std::string out;
  ASSERT_EQ(RunCommand(Cli() + " convert " + kif + " " + Temp("game.csa"), &out), 0) << out;
  EXPECT_EQ(out, "4 moves\n");
  ASSERT_EQ(RunCommand(Cli() + " show " + Temp("game.csa"), &out), 0) << out;
  EXPECT_NE(out.find("先手の持駒：角"), std::string::npos) << out;
  EXPECT_NE(out.find("lnsgkg1nl/1r5s1/pppppp1pp/6p2/9/2P6/PP1PPPPPP/7R1/LNSGKGSNL b Bb 5\n"),
            std::string::npos)
      << out;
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

// The book's move for a position given as moves or as SFEN, from the game's own book files
// by default or from the files named; a refused position or an unreadable file is status 2.
TEST_F(RecordCli, BookMoveForAPosition) {
  std::string kif = Temp("book.kifu");
  std::ofstream(kif) << "手合割：平手\n   1 ２六歩(27)\n   2 ８四歩(83)\n   3 ２五歩(26)\n"
                        "手合割：平手\n   1 ２六歩(27)\n   2 ３四歩(33)\n   3 ７六歩(77)\n";
  const std::string book = Cli() + " book --files " + kif;
  struct Case {
    std::string args, out;
  } cases[] = {
      {"", "2g2f\n"},
      {"2g2f", "8c8d\n"},  // the first game that reaches the position answers
      {"startpos moves 2g2f 3c3d", "7g7f\n"},
      {"sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/7P1/PPPPPPP1P/1B5R1/LNSGKGSNL w - 2 moves 3c3d",
       "7g7f\n"},
      {"2g2f 3c3d 7g7f", "none\n"},  // the lines end here
      {"7g7f", "none\n"},
  };
  std::string out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ASSERT_EQ(RunCommand(book + " " + c.args, &out), 0) << out;
    EXPECT_EQ(out, c.out);
  }
  // The game's two book files, found from the executable.
  ASSERT_EQ(RunCommand(Cli() + " book", &out), 0) << out;
  EXPECT_EQ(out, "7g7f\n");
  EXPECT_EQ(RunCommand(book + " 2g2e", &out), 2);
  EXPECT_NE(out.find("move 1 '2g2e' is not legal"), std::string::npos) << out;
  EXPECT_EQ(RunCommand(book + " sfen 9/9 b", &out), 2);
  EXPECT_EQ(RunCommand(Cli() + " book --files " + Temp("no-such-book.kif"), &out), 2);
  EXPECT_NE(out.find("cannot open"), std::string::npos) << out;
}

}  // namespace
