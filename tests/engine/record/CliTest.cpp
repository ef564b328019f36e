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

// The SFEN carries the number of the next move: 104 after 103 moves from the even start, and
// on from a diagram taken at move 40. A foul on the last move is said, and so is a start no
// game reaches.
TEST_F(RecordCli, ShowNumbersTheNextMoveAndSaysHowTheGameEnded) {
  static const char* const kSteps[4] = {"４八玉(59)", "４二玉(51)", "５九玉(48)", "５一玉(42)"};
  std::string walk = "手合割：平手\n";
  for (int i = 0; i < 103; ++i) walk += std::to_string(i + 1) + " " + kSteps[i % 4] + "\n";
  walk += "104 投了\n";
  const std::string diagram =
      "後手の持駒：なし\n  ９ ８ ７ ６ ５ ４ ３ ２ １\n+---------------------------+\n"
      "| ・ ・ ・ ・v玉 ・ ・ ・ ・|一\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|二\n| ・ ・ ・ ・ ・ ・ ・ ・ "
      "・|三\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|四\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|五\n| ・ ・ ・ ・ ・ ・ ・ ・ "
      "・|六\n"
      "| 歩 ・ ・ ・ ・ ・ ・ ・ ・|七\n| 歩 ・ ・ ・ ・ ・ ・ ・ ・|八\n| ・ ・ ・ ・ 玉 ・ ・ ・ "
      "・|九\n"
      "+---------------------------+\n先手の持駒：なし\n手数＝40\n"
      "  41 ４八玉(59)\n  42 ４二玉(51)\n";
  const std::string foul =
      "N+sente\nN-gote\nP1 *  *  *  * -OU *  *  *  * \nP2 *  *  *  *  *  *  *  *  * \n"
      "P3 *  *  *  *  *  *  *  *  * \nP4 *  *  *  *  *  *  *  *  * \nP5 *  *  *  *  * -HI *  *  * "
      "\n"
      "P6 *  *  *  *  *  *  *  *  * \nP7 *  *  *  *  *  *  *  *  * \nP8 *  *  *  *  *  *  *  *  * "
      "\n"
      "P9 *  *  *  * +OU *  *  *  * \n+\n+5958OU\n-5152OU\n+5848OU\n-4548HI\n%+ILLEGAL_ACTION\n";
  const struct {
    const char* name;
    std::string text;
    std::string said;
    std::string sfen;
  } cases[] = {
      {"walk.kifu", walk, "ending: 投了 after move 103\n",
       "lnsg1gsnl/1r3k1b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 104\n"},
      {"diagram.kifu", diagram, "unusual start: 2 unpromoted pawns of 先手 in file 9\n",
       "9/5k3/9/9/9/9/P8/P4K3/9 b - 43\n"},
      {"foul.csa", foul,
       "foul: move 3: the move leaves its own king in check (+5848OU); 先手 loses (反則負け)\n",
       "9/4k4/9/9/5r3/9/9/4K4/9 b - 3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Temp(c.name);
    std::ofstream(path) << c.text;
    std::string out;
    ASSERT_EQ(RunCommand(Cli() + " show " + path, &out), 0) << out;
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    ASSERT_GE(out.size(), c.sfen.size());
    EXPECT_EQ(out.substr(out.size() - c.sfen.size()), c.sfen) << out;
  }
}

// What a format has no place for is counted on stderr; the conversion still succeeds.
TEST_F(RecordCli, ConvertSaysWhatTheFormatCannotCarry) {
  std::string kif = Temp("study.kifu");
  std::ofstream(kif)
      << "先手：甲\n後手：乙\n*序盤\n   1 ７六歩(77)   ( 0:05/00:00:05)\n"
         "   2 ３四歩(33)   ( 0:07/00:00:07)\n   3 封じ手\n\n変化：2手\n   2 ８四歩(83)\n"
         "\n変化：1手\n   1 ２六歩(27)\n";
  std::string out;
  ASSERT_EQ(RunCommand(Cli() + " convert " + kif + " " + Temp("study.csa"), &out), 0) << out;
  EXPECT_NE(out.find("study.csa: left out, the format has no place for them: 2 variations\n"),
            std::string::npos)
      << out;
  ASSERT_EQ(RunCommand(Cli() + " convert " + kif + " " + Temp("study.usi"), &out), 0) << out;
  EXPECT_NE(out.find("2 variations, 1 comment, 2 headers, 2 move times, the ending 封じ手\n"),
            std::string::npos)
      << out;
  std::ifstream usi(Temp("study.usi"));
  std::string line;
  std::getline(usi, line);
  EXPECT_EQ(line, "position startpos moves 7g7f 3c3d");
  ASSERT_EQ(RunCommand(Cli() + " convert " + kif + " " + Temp("study.ki2u"), &out), 0) << out;
  EXPECT_NE(
      out.find("study.ki2u: left out, the format has no place for them: 2 move times\n2 moves\n"),
      std::string::npos)
      << out;
  ASSERT_EQ(RunCommand(Cli() + " convert " + kif + " " + Temp("study.kif"), &out), 0) << out;
  EXPECT_EQ(out, "2 moves\n");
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
