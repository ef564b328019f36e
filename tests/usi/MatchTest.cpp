// Two syougi-usi play each other through their pipes under a referee that keeps the board:
// every bestmove must be legal (resign only without a legal move, win only when the rule
// allows) and come within the byoyomi.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"
#include "usi/UsiDeclare.h"
#include "usi/UsiGame.h"
#include "usi/UsiProcess.h"
#include "usi/UsiReader.h"

namespace {

struct MatchResult {
  std::string end;  // "resign", "win", "repetition", "record full"
  int winner = -1;  // 0 black, 1 white, -1 none
  int plies = 0;
  long long slowest = 0;  // ms of the slowest answer
  int ponderHits = 0;     // answers that came after ponderhit
};

long long Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

// Plays from `sfen` with each engine given its level, byoyomi `ms` a move and no main time,
// until one resigns or declares, a position comes a fourth time or the record is full. With
// `ponder` the engines name ponder moves and ponder on them as a GUI lets them: ponderhit
// when the opponent plays the move, else stop (its answer thrown away) and a fresh go.
MatchResult PlayMatch(const std::string& sfen, const int levels[2], int ms, bool ponder) {
  MatchResult r;
  std::unique_ptr<UsiProcess> engines[2] = {std::make_unique<UsiProcess>(),
                                            std::make_unique<UsiProcess>()};
  for (int side = 0; side < 2; ++side) {
    UsiProcess& e = *engines[side];
    e.Send("usi");
    e.Send("setoption name Level value " + std::to_string(levels[side]));
    if (ponder) e.Send("setoption name USI_Ponder value true");
    e.Send("isready");
    bool found = false;
    e.Until("readyok", 10000, &found);
    EXPECT_TRUE(found) << "engine " << side << " not ready";
    if (!found) return r;
    e.Send("usinewgame");
  }

  auto board = std::make_unique<SyoBan>();
  int player = 0;
  std::string error;
  EXPECT_EQ(SfenSetup(board.get(), sfen, &player, &error), 1) << error;
  std::string position = "position sfen " + sfen + " moves";
  std::map<std::string, int> seen;
  const std::string clock = "btime 0 wtime 0 byoyomi " + std::to_string(ms);
  std::string pondered[2];  // the move each engine ponders on, empty when it does not
  std::string last;         // the move just played

  for (;;) {
    if (++seen[SfenWrite(*board, player)] == 4) {
      r.end = "repetition";
      break;
    }
    if (r.plies == USI_GAME_MOVES_MAX) {
      r.end = "record full";
      break;
    }
    UsiProcess& e = *engines[player];
    bool found = false;
    std::chrono::steady_clock::time_point start;
    if (!pondered[player].empty() && pondered[player] == last) {
      start = std::chrono::steady_clock::now();
      e.Send("ponderhit");
      ++r.ponderHits;
    } else {
      if (!pondered[player].empty()) {
        e.Send("stop");
        e.Until("bestmove", ms + 5000, &found);
        EXPECT_TRUE(found) << "no bestmove after stop at ply " << r.plies + 1;
      }
      e.Send(position);
      start = std::chrono::steady_clock::now();
      e.Send("go " + clock);
    }
    pondered[player].clear();
    std::vector<std::string> lines = e.Until("bestmove", ms + 5000, &found);
    const long long took = Since(start);
    if (!found) {
      ADD_FAILURE() << "no bestmove at ply " << r.plies + 1;
      break;
    }
    r.slowest = std::max(r.slowest, took);
    EXPECT_LE(took, ms) << "ply " << r.plies + 1 << ": " << lines.back();
    const std::vector<std::string> answer = UsiWords(lines.back());
    const std::string move = answer.size() >= 2 ? answer[1] : "";
    MOVE_TE legal[MOVE_LIST_MAX];
    const int n = LegalMoveAll(board.get(), legal, player, PERFT_EXACT_RULES);
    if (move == "resign") {
      EXPECT_EQ(n, 0) << "resigned with " << n << " legal moves at " << position;
      r.end = "resign";
      r.winner = !player;
      break;
    }
    if (move == "win") {
      EXPECT_EQ(UsiMayDeclare(*board, player), 1) << position;
      r.end = "win";
      r.winner = player;
      break;
    }
    MOVE_TE m;
    if (!MoveFromUsi(board.get(), move, player, &m)) {
      ADD_FAILURE() << "illegal " << move << " at " << position;
      break;
    }
    board->Move(m, 0);
    board->KikiStackClear();
    position += " " + move;
    last = move;
    if (answer.size() == 4 && answer[2] == "ponder") {
      MOVE_TE reply;
      EXPECT_EQ(MoveFromUsi(board.get(), answer[3], !player, &reply), 1)
          << "ponder move " << answer[3] << " at " << position;
      if (ponder) {
        e.Send(position + " " + answer[3]);
        e.Send("go ponder " + clock);
        pondered[player] = answer[3];
      }
    } else {
      EXPECT_EQ(answer.size(), 2u) << lines.back();
    }
    player = !player;
    ++r.plies;
  }
  for (auto& e : engines) {
    e->Send("gameover draw");
    e->Send("quit");
    EXPECT_EQ(e->Wait(5000), 0);
  }
  return r;
}

class UsiMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::ifstream(UsiProcess::Path()).good()) GTEST_SKIP() << "syougi-usi not built";
  }
};

// The end of a game, short enough for every run: black mates in five, and white resigns when
// no move is left.
TEST_F(UsiMatch, EndgameToTheEnd) {
  const int levels[2] = {4, 4};
  const MatchResult r =
      PlayMatch("9/9/5k3/9/4G4/4P4/9/9/9 b 3G2r2b4s4n4l17p 1", levels, 1000, true);
  EXPECT_EQ(r.end, "resign");
  EXPECT_EQ(r.winner, 0);
  EXPECT_LE(r.plies, 5);
}

// Whole games from the even start at the strongest level, a second a move, with and without
// pondering: a minute or so each, so they run only from scripts/long-tests.sh.
TEST_F(UsiMatch, DISABLED_WholeGameAtByoyomi1000) {
  const int levels[2] = {4, 4};
  const MatchResult r = PlayMatch(kSfenHirate, levels, 1000, false);
  EXPECT_FALSE(r.end.empty());
  std::printf("%s after %d plies, winner %d, slowest answer %lld ms\n", r.end.c_str(), r.plies,
              r.winner, r.slowest);
}

TEST_F(UsiMatch, DISABLED_WholeGamePonderingAtByoyomi1000) {
  const int levels[2] = {4, 4};
  const MatchResult r = PlayMatch(kSfenHirate, levels, 1000, true);
  EXPECT_FALSE(r.end.empty());
  EXPECT_GT(r.ponderHits, 0);
  std::printf("%s after %d plies, winner %d, slowest answer %lld ms, %d ponder hits\n",
              r.end.c_str(), r.plies, r.winner, r.slowest, r.ponderHits);
}

}  // namespace
