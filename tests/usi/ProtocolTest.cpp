// syougi-usi driven through its pipes as a GUI drives it: the handshake, refused commands,
// line ends, the held answers of go infinite and go ponder, quit and gameover while thinking,
// resignation and the declaration of a win.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/board/Sfen.h"
#include "usi/UsiGame.h"
#include "usi/UsiReader.h"
#include "usi/UsiProcess.h"

namespace {

constexpr int kReply = 10000;  // ms: long enough for any search of the default level
constexpr int kQuiet = 300;    // ms of silence that show that nothing was sent

// 1 when `move` is legal in the position of the `position` line.
bool LegalIn(const std::string& positionLine, const std::string& move) {
  UsiPositionText text;
  std::string error;
  if (!UsiReadPosition(UsiWords(positionLine), &text, &error)) return false;
  auto board = std::make_unique<SyoBan>();
  UsiGame game;
  if (!UsiReadGame(text, board.get(), &game, &error)) return false;
  MOVE_TE m;
  return MoveFromUsi(board.get(), move, game.ToMove(), &m) == 1;
}

// The move of a "bestmove M [ponder P]" line.
std::string MoveOf(const std::string& line) {
  std::vector<std::string> w = UsiWords(line);
  return w.size() >= 2 && w[0] == "bestmove" ? w[1] : "";
}

class UsiProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::ifstream(UsiProcess::Path()).good()) GTEST_SKIP() << "syougi-usi not built";
    usi = std::make_unique<UsiProcess>();
    ASSERT_TRUE(usi->Started());
    usi->Send("isready");
    bool found = false;
    usi->Until("readyok", kReply, &found);
    ASSERT_TRUE(found);
  }

  // Sends `go`-like line and returns the bestmove line, failing when none comes.
  std::string Answer(const std::string& go) {
    usi->Send(go);
    bool found = false;
    std::vector<std::string> lines = usi->Until("bestmove", kReply, &found);
    EXPECT_TRUE(found) << go;
    return found ? lines.back() : "";
  }

  // No answer within kQuiet ms: info lines may come, nothing else.
  bool Quiet() {
    std::string line;
    while (usi->Line(&line, kQuiet)) {
      if (line.rfind("info ", 0) != 0) {
        ADD_FAILURE() << "unexpected: " << line;
        return false;
      }
    }
    return true;
  }

  // The line beginning with `prefix` comes, with nothing but info lines before it.
  bool NoAnswerBefore(const std::string& prefix) {
    bool found = false;
    std::vector<std::string> lines = usi->Until(prefix, kReply, &found);
    EXPECT_TRUE(found) << prefix;
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
      if (lines[k].rfind("info ", 0) != 0) {
        ADD_FAILURE() << "before " << prefix << ": " << lines[k];
        return false;
      }
    }
    return found;
  }

  std::unique_ptr<UsiProcess> usi;
};

TEST_F(UsiProtocol, HandshakeListsTheOptions) {
  usi->Send("usi");
  bool found = false;
  std::vector<std::string> lines = usi->Until("usiok", kReply, &found);
  ASSERT_TRUE(found);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "id name Syougi");
  EXPECT_EQ(lines[1].rfind("id author ", 0), 0u);
  const std::string all = [&] {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }();
  for (const char* option : {"option name Level type spin default 4 min 0 max 4\n",
                             "option name OwnBook type check default true\n",
                             "option name OpeningPlan type spin default -1 min -1 max 9\n",
                             "option name ByoyomiMargin type spin default "}) {
    EXPECT_NE(all.find(option), std::string::npos) << option << "\n" << all;
  }
}

// Every refused line is answered by one info string and the game stays the one set before.
TEST_F(UsiProtocol, BadCommandsChangeNothing) {
  const std::string position = "position startpos moves 7g7f";
  usi->Send(position);
  std::string many = "position startpos moves";
  for (int k = 0; k < 1024; ++k) many += k % 2 ? " 8b7b" : " 2h3h";
  const char* bad[] = {
      "position startpos moves 7g7f 7g7f",
      "position startpos moves 7g7f 3c3d 2b8h",
      "position sfen lnsgkgsnl/9 b - 1",
      "position sfen 4k4/2S3S2/3G1G3/9/9/9/9/9/4K4 b P 1 moves P*5b",
      "position",
      "position whatever",
      "go btime x wtime 0",
      "go mate",
      "go byoyomi 1000 binc 10",
      "setoption name Level value 5",
      "setoption name OwnBook value yes",
      "setoption name NoSuchOption value 1",
      "setoption Level 3",
      "gameover maybe",
      "frobnicate",
  };
  std::vector<std::string> lines(std::begin(bad), std::end(bad));
  lines.push_back(many);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    usi->Send(line);
    usi->Send("isready");
    bool found = false;
    std::vector<std::string> reply = usi->Until("readyok", kReply, &found);
    ASSERT_TRUE(found);
    ASSERT_EQ(reply.size(), 2u);
    EXPECT_EQ(reply[0].rfind("info string ", 0), 0u) << reply[0];
  }
  const std::string best = MoveOf(Answer("go btime 0 wtime 0 byoyomi 1000"));
  EXPECT_TRUE(LegalIn(position, best)) << best;  // white's move after 7g7f
}

TEST_F(UsiProtocol, CarriageReturnsAndExtraSpaces) {
  usi->Write("  usi \r\n");
  bool found = false;
  usi->Until("usiok", kReply, &found);
  EXPECT_TRUE(found);
  usi->Write("\tisready\r\n");
  EXPECT_EQ(usi->Until("readyok", kReply, &found).size(), 1u);
  usi->Write("position   startpos   moves  7g7f   3c3d \r\n");
  const std::string best = MoveOf(Answer("go  byoyomi   1000\r"));
  EXPECT_TRUE(LegalIn("position startpos moves 7g7f 3c3d", best)) << best;
}

// 1023 moves fill the record; the engine still answers with a legal move.
TEST_F(UsiProtocol, LongestGame) {
  const char* cycle[] = {"2h3h", "8b7b", "3h2h", "7b8b"};
  std::string position = "position startpos moves";
  for (int k = 0; k < 1023; ++k) position += std::string(" ") + cycle[k % 4];
  usi->Send(position);
  const std::string best = MoveOf(Answer("go btime 0 wtime 0 byoyomi 1000"));
  EXPECT_TRUE(LegalIn(position, best)) << best;
}

TEST_F(UsiProtocol, ResignOnlyWithoutALegalMove) {
  struct Case {
    const char* position;
    std::vector<std::string> moves;  // the answers allowed; "resign" when there is no move
  } cases[] = {
      {"position sfen 8k/7G1/7P1/9/9/9/9/9/4K4 w - 1", {"resign"}},  // mated by the gold
      // A bishop's check answered only by pawn drops on squares no piece of white defends;
      // the one next to the king is a second pawn in the file.
      {"position sfen 8k/9/7GN/7p1/4B4/9/9/9/4K4 w p 1", {"P*3c", "P*4d"}},
      // One move: the king's only square.
      {"position sfen 8k/6G2/9/9/9/9/9/9/4K4 w - 1", {"1a1b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    usi->Send(c.position);
    const std::string best = MoveOf(Answer("go btime 0 wtime 0 byoyomi 1000"));
    EXPECT_NE(std::find(c.moves.begin(), c.moves.end(), best), c.moves.end()) << best;
  }
}

TEST_F(UsiProtocol, DeclaresAWinOnlyWhenTheRuleAllows) {
  usi->Send("position sfen 9/R3K4/PPPPPPPPP/9/9/9/9/9/8k b RB4P 1");
  EXPECT_EQ(Answer("go btime 0 wtime 0 byoyomi 1000"), "bestmove win");
  const std::string short1 = "position sfen 9/R3K4/PPPPPPPPP/9/9/9/9/9/8k b RB3P 1";
  usi->Send(short1);
  const std::string best = MoveOf(Answer("go btime 0 wtime 0 byoyomi 1000"));
  EXPECT_TRUE(LegalIn(short1, best)) << best;
}

// go infinite answers only after stop, and isready is answered while it thinks.
TEST_F(UsiProtocol, InfiniteHoldsTheAnswerUntilStop) {
  const std::string position = "position startpos moves 2g2f";
  usi->Send(position);
  usi->Send("go infinite");
  EXPECT_TRUE(Quiet());
  usi->Send("isready");
  EXPECT_TRUE(NoAnswerBefore("readyok"));
  usi->Send("go byoyomi 1000");  // refused: one search at a time
  EXPECT_TRUE(NoAnswerBefore("info string still thinking"));
  EXPECT_TRUE(Quiet());
  const std::string best = MoveOf(Answer("stop"));
  EXPECT_TRUE(LegalIn(position, best)) << best;
  usi->Send("stop");  // nothing runs: nothing to answer
  EXPECT_TRUE(Quiet());
}

// A GUI that sends the next go right behind stop gets both answers, in order.
TEST_F(UsiProtocol, GoRightAfterStopWaitsForTheStoppedSearch) {
  usi->Send("position startpos moves 7g7f");
  usi->Send("go ponder btime 0 wtime 0 byoyomi 1000");
  EXPECT_TRUE(Quiet());
  usi->Send("stop");
  usi->Send("position startpos moves 7g7f 3c3d");
  usi->Send("go btime 0 wtime 0 byoyomi 1000");
  bool found = false;
  std::vector<std::string> first = usi->Until("bestmove", kReply, &found);
  ASSERT_TRUE(found);
  EXPECT_TRUE(LegalIn("position startpos moves 7g7f", MoveOf(first.back()))) << first.back();
  std::vector<std::string> second = usi->Until("bestmove", kReply, &found);
  ASSERT_TRUE(found);
  for (const std::string& line : second) EXPECT_EQ(line.find("still thinking"), std::string::npos);
  EXPECT_TRUE(LegalIn("position startpos moves 7g7f 3c3d", MoveOf(second.back()))) << second.back();
}

TEST_F(UsiProtocol, PonderEndsWithPonderhitOrStop) {
  const std::string position = "position startpos moves 7g7f 3c3d";
  for (const char* end : {"ponderhit", "stop"}) {
    SCOPED_TRACE(end);
    usi->Send(position);
    usi->Send("go ponder btime 0 wtime 0 byoyomi 1000");
    EXPECT_TRUE(Quiet());
    const std::string reply = Answer(end);
    EXPECT_TRUE(LegalIn(position, MoveOf(reply))) << reply;
    EXPECT_TRUE(Quiet());  // exactly one
  }
}

TEST_F(UsiProtocol, GameOverStopsWithoutAnAnswer) {
  usi->Send("position startpos");
  usi->Send("go ponder btime 0 wtime 0 byoyomi 1000");
  usi->Send("gameover lose");
  EXPECT_TRUE(Quiet());
  usi->Send("isready");
  EXPECT_TRUE(NoAnswerBefore("readyok"));
  // The next game works as the first.
  usi->Send("usinewgame");
  usi->Send("position startpos moves 7g7f");
  EXPECT_TRUE(LegalIn("position startpos moves 7g7f", MoveOf(Answer("go byoyomi 1000"))));
}

// Commands piped in from a file: the input ends right behind go, and the answer still comes,
// a held one included.
TEST_F(UsiProtocol, EndOfInputStillAnswersTheLastGo) {
  usi->Send("position startpos moves 7g7f");
  usi->Send("go infinite");
  usi->CloseInput();
  bool found = false;
  std::vector<std::string> lines = usi->Until("bestmove", kReply, &found);
  ASSERT_TRUE(found);
  EXPECT_TRUE(LegalIn("position startpos moves 7g7f", MoveOf(lines.back()))) << lines.back();
  EXPECT_EQ(usi->Wait(5000), 0);
}

TEST_F(UsiProtocol, QuitWhileThinkingEndsAtOnce) {
  usi->Send("position startpos");
  usi->Send("go infinite");
  EXPECT_TRUE(Quiet());
  usi->Send("quit");
  EXPECT_EQ(usi->Wait(2000), 0);
  std::string line;
  EXPECT_FALSE(usi->Line(&line, 100)) << line;  // no bestmove after quit
}

}  // namespace
