// go mate through the pipes: verified mating lines, nomate where the solver refutes every
// check, timeout at the clock or at stop, and a whole game won by following the lines.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"
#include "usi/UsiGame.h"
#include "usi/UsiProcess.h"
#include "usi/UsiReader.h"

namespace {

constexpr int kReply = 20000;

// The game of a position line on a board; false when it does not read.
bool Lay(const std::string& positionLine, SyoBan* board, UsiGame* game) {
  UsiPositionText text;
  std::string error;
  return UsiReadPosition(UsiWords(positionLine), &text, &error) &&
         UsiReadGame(text, board, game, &error);
}

// Whether the moves of a "checkmate ..." line mate from the position: each attacker move
// legal and checking, each defender move legal, the defender without a move at the end.
bool Mates(const std::string& positionLine, const std::vector<std::string>& line) {
  auto board = std::make_unique<SyoBan>();
  UsiGame game;
  if (!Lay(positionLine, board.get(), &game) || line.empty() || line.size() % 2 == 0) return false;
  const int attacker = game.ToMove();
  int player = attacker;
  for (const std::string& text : line) {
    MOVE_TE m;
    if (!MoveFromUsi(board.get(), text, player, &m)) return false;
    board->Move(m, 0);
    board->KikiStackClear();
    if (player == attacker && !board->IsTumi(attacker)) return false;  // not a check
    player = !player;
  }
  MOVE_TE replies[MOVE_LIST_MAX];
  return LegalMoveAll(board.get(), replies, !attacker, PERFT_EXACT_RULES) == 0;
}

class UsiMate : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::ifstream(UsiProcess::Path()).good()) GTEST_SKIP() << "syougi-usi not built";
    usi = std::make_unique<UsiProcess>();
    usi->Send("usi");
    usi->Send("isready");
    bool found = false;
    usi->Until("readyok", kReply, &found);
    ASSERT_TRUE(found);
    usi->Send("usinewgame");
  }

  // The words of the answer line that begins with `prefix`.
  std::vector<std::string> Ask(const std::string& position, const std::string& go,
                               const std::string& prefix) {
    usi->Send(position);
    usi->Send(go);
    bool found = false;
    std::vector<std::string> lines = usi->Until(prefix, kReply, &found);
    EXPECT_TRUE(found) << position << " / " << go;
    return found ? UsiWords(lines.back()) : std::vector<std::string>{};
  }

  std::unique_ptr<UsiProcess> usi;
};

TEST_F(UsiMate, AnswersAreVerifiedLinesOrNomateOrTimeout) {
  struct Case {
    const char* position;
    const char* go;
    const char* answer;  // "mate", "nomate" or "timeout"
  } cases[] = {
      {"position sfen k8/9/PK7/9/9/9/9/9/9 b 2r2b4g4s4n4l17p 1", "go mate 5000", "mate"},
      {"position sfen 3sks3/9/4S4/9/9/8B/9/9/9 b S 1", "go mate infinite", "mate"},
      {"position sfen 9/9/3S5/3p1p3/4kb3/3P2s2/4P4/4N4/9 b RNrb3g2s2n4l14p 1", "go mate 10000",
       "mate"},
      // White attacks.
      {"position sfen ln1gkg1nl/6+P2/2sppps1p/2p3p2/p8/P1P1P3P/2NP1PP2/3s1KSR1/L1+b2G1NL w "
       "R2Pbgp 42",
       "go mate 10000", "mate"},
      // No check at all, and a gold's checks all refuted: syougi-cli mate says nomate too.
      {"position startpos", "go mate 1000", "nomate"},
      {"position sfen 4k4/9/9/9/9/9/9/9/4K4 b G 1", "go mate 1000", "nomate"},
      // A mate the solver needs about 0.4 s for, given 20 ms.
      {"position sfen 3gkg3/9/4p4/9/9/9/9/9/4K4 b 2R2B2G4S4N4L 1", "go mate 20", "timeout"},
      // The side not to move in check: not a mate problem.
      {"position sfen 4k4/9/9/9/9/9/9/9/4R3K b - 1", "go mate 1000", "timeout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const std::vector<std::string> w = Ask(c.position, c.go, "checkmate");
    ASSERT_GE(w.size(), 2u);
    if (std::string(c.answer) == "mate") {
      EXPECT_TRUE(Mates(c.position, std::vector<std::string>(w.begin() + 1, w.end())));
    } else {
      EXPECT_EQ(w[1], c.answer);
      EXPECT_EQ(w.size(), 2u);
    }
  }
}

TEST_F(UsiMate, StopEndsAnInfiniteSolveWithTimeout) {
  usi->Send("position sfen 3gkg3/9/4p4/9/9/9/9/9/4K4 b 2R2B2G4S4N4L 1");
  usi->Send("go mate infinite");
  usi->Send("stop");
  bool found = false;
  std::vector<std::string> lines = usi->Until("checkmate", kReply, &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(lines.back(), "checkmate timeout");
  // The same solve, left alone, finds the mate.
  const std::vector<std::string> w = Ask("position sfen 3gkg3/9/4p4/9/9/9/9/9/4K4 b 2R2B2G4S4N4L 1",
                                         "go mate infinite", "checkmate");
  ASSERT_GE(w.size(), 2u);
  EXPECT_TRUE(Mates("position sfen 3gkg3/9/4p4/9/9/9/9/9/4K4 b 2R2B2G4S4N4L 1",
                    std::vector<std::string>(w.begin() + 1, w.end())));
}

// A whole game: the attacker plays the first move of each go mate answer, the defender what
// its own go answers, until the defender resigns, no later than the first line said.
TEST_F(UsiMate, WholeGameFollowingTheMatingLines) {
  std::string position = "position sfen 9/9/5k3/9/4G4/4P4/9/9/9 b 3G2r2b4s4n4l17p 1";
  std::vector<std::string> first = Ask(position, "go mate 10000", "checkmate");
  ASSERT_GE(first.size(), 2u);
  ASSERT_TRUE(Mates(position, std::vector<std::string>(first.begin() + 1, first.end())));
  const size_t plies = first.size() - 1;
  size_t played = 0;
  for (;;) {
    const std::vector<std::string> mate = Ask(position, "go mate 10000", "checkmate");
    ASSERT_GE(mate.size(), 2u);
    ASSERT_TRUE(Mates(position, std::vector<std::string>(mate.begin() + 1, mate.end())))
        << position;
    position += (played == 0 ? " moves " : " ") + mate[1];
    ++played;
    const std::vector<std::string> reply =
        Ask(position, "go btime 0 wtime 0 byoyomi 1000", "bestmove");
    ASSERT_GE(reply.size(), 2u);
    if (reply[1] == "resign") break;
    position += " " + reply[1];
    ++played;
    ASSERT_LT(played, plies) << position;
  }
  EXPECT_LE(played, plies);
  usi->Send("gameover win");
  usi->Send("quit");
  EXPECT_EQ(usi->Wait(5000), 0);
}

}  // namespace
