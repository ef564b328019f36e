// The search behind go, through the pipes: info lines after each iteration, the level, the
// deadline cutting a long search, stop, isready and quit while it runs, and the ponder move.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/board/Sfen.h"
#include "usi/UsiGame.h"
#include "usi/UsiProcess.h"
#include "usi/UsiReader.h"

namespace {

constexpr int kReply = 20000;
// A middle game with full hands that level 4 needs about a second for on this machine.
const std::string kLong = "position sfen 9/9/9/3k5/9/5K3/9/9/9 b RB2G2S2N2L9Prb2g2s2n2l9p 1";

long long Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

// The moves after `pv` in an info line, empty when it has none.
std::vector<std::string> PvOf(const std::string& info) {
  std::vector<std::string> w = UsiWords(info);
  for (size_t k = 0; k < w.size(); ++k)
    if (w[k] == "pv") return std::vector<std::string>(w.begin() + k + 1, w.end());
  return {};
}

// Whether the moves are legal one after another from the position line.
bool Replays(const std::string& positionLine, const std::vector<std::string>& moves) {
  UsiPositionText text;
  std::string error;
  if (!UsiReadPosition(UsiWords(positionLine), &text, &error)) return false;
  auto board = std::make_unique<SyoBan>();
  UsiGame game;
  if (!UsiReadGame(text, board.get(), &game, &error)) return false;
  int player = game.ToMove();
  for (const std::string& t : moves) {
    MOVE_TE m;
    if (!MoveFromUsi(board.get(), t, player, &m)) return false;
    board->Move(m, 0);
    board->KikiStackClear();
    player = !player;
  }
  return true;
}

class UsiSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::ifstream(UsiProcess::Path()).good()) GTEST_SKIP() << "syougi-usi not built";
    usi = std::make_unique<UsiProcess>();
    usi->Send("setoption name OwnBook value false");
    usi->Send("isready");
    bool found = false;
    usi->Until("readyok", kReply, &found);
    ASSERT_TRUE(found);
  }

  std::vector<std::string> Go(const std::string& position, const std::string& go) {
    usi->Send(position);
    usi->Send(go);
    bool found = false;
    std::vector<std::string> lines = usi->Until("bestmove", kReply, &found);
    EXPECT_TRUE(found) << position << " / " << go;
    return lines;
  }

  std::unique_ptr<UsiProcess> usi;
};

// Each level searches as deep as it should, every info line has its fields in order, and its
// line replays; the last line's principal variation begins with the move played.
TEST_F(UsiSearch, InfoLinesFollowTheIterationsOfEachLevel) {
  const std::regex info(
      "info depth [0-9]+ seldepth [0-9]+ time [0-9]+ nodes [0-9]+ nps [0-9]+ score "
      "(cp -?[0-9]+|mate [+-][0-9]+)( pv( [1-9a-iPLNSGBRK*+]+)+)?");
  const std::string position = "position startpos moves 7g7f 3c3d";
  const int deepest[5] = {1, 2, 3, 3, 4};
  for (int level = 0; level <= 4; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    usi->Send("setoption name Level value " + std::to_string(level));
    const std::vector<std::string> lines = Go(position, "go btime 0 wtime 0 byoyomi 10000");
    ASSERT_FALSE(lines.empty());
    int depth = 0;
    std::string last;
    for (const std::string& l : lines) {
      if (l.rfind("info depth", 0) != 0) continue;
      EXPECT_TRUE(std::regex_match(l, info)) << l;
      EXPECT_TRUE(Replays(position, PvOf(l))) << l;
      depth = std::max(depth, std::stoi(UsiWords(l)[2]));
      last = l;
    }
    EXPECT_EQ(depth, deepest[level]);
    const std::vector<std::string> pv = PvOf(last);
    ASSERT_FALSE(pv.empty()) << last;
    EXPECT_EQ("bestmove " + pv[0], lines.back());
  }
}

// Level 1 has no mate pre-check: its search finds the mate in one and says so in plies.
TEST_F(UsiSearch, MateScoreCountsPlies) {
  usi->Send("setoption name Level value 1");
  const std::string position = "position sfen k8/9/PK7/9/9/9/9/9/9 b 2r2b4g4s4n4l17p 1";
  const std::vector<std::string> lines = Go(position, "go btime 0 wtime 0 byoyomi 10000");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[lines.size() - 2].find(" score mate +1 "), std::string::npos)
      << lines[lines.size() - 2];
  EXPECT_EQ(lines.back(), "bestmove 9c9b+");
}

TEST_F(UsiSearch, DeadlineCutsALongSearch) {
  usi->Send("setoption name ByoyomiMargin value 0");
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> lines = Go(kLong, "go btime 0 wtime 0 byoyomi 100");
  const long long took = Since(start);
  ASSERT_FALSE(lines.empty());
  bool cut = false;
  for (const std::string& l : lines) cut |= l.rfind("info string cut at the deadline", 0) == 0;
  EXPECT_TRUE(cut);
  EXPECT_LT(took, 100 + 400);  // the search answers as soon as it sees the flag
  EXPECT_TRUE(Replays(kLong, {UsiWords(lines.back())[1]})) << lines.back();

  // With time to spare nothing is cut.
  const std::vector<std::string> whole =
      Go("position startpos moves 7g7f 3c3d", "go btime 0 wtime 0 byoyomi 15000");
  for (const std::string& l : whole) EXPECT_EQ(l.find("cut at the deadline"), std::string::npos);
}

TEST_F(UsiSearch, IsreadyStopAndQuitWhileSearching) {
  // isready is answered while the search runs, before its bestmove.
  usi->Send(kLong);
  usi->Send("go btime 0 wtime 0 byoyomi 15000");
  usi->Send("isready");
  bool found = false;
  std::vector<std::string> lines = usi->Until("readyok", kReply, &found);
  ASSERT_TRUE(found);
  for (const std::string& l : lines) EXPECT_EQ(l.rfind("bestmove", 0), std::string::npos) << l;
  usi->Send("stop");
  usi->Until("bestmove", kReply, &found);
  ASSERT_TRUE(found);

  // stop ends a running go infinite at once with a legal move.
  usi->Send("go infinite");
  usleep(50 * 1000);
  const auto start = std::chrono::steady_clock::now();
  usi->Send("stop");
  lines = usi->Until("bestmove", kReply, &found);
  ASSERT_TRUE(found);
  EXPECT_LT(Since(start), 400);
  EXPECT_TRUE(Replays(kLong, {UsiWords(lines.back())[1]})) << lines.back();

  // quit ends the process while it thinks, without an answer.
  usi->Send("go btime 0 wtime 0 byoyomi 60000");
  usleep(50 * 1000);
  const auto quit = std::chrono::steady_clock::now();
  usi->Send("quit");
  EXPECT_EQ(usi->Wait(2000), 0);
  EXPECT_LT(Since(quit), 500);
  std::string line;
  while (usi->Line(&line, 100)) EXPECT_EQ(line.rfind("bestmove", 0), std::string::npos) << line;
}

TEST_F(UsiSearch, PonderMoveWithUsiPonder) {
  const std::string position = "position startpos moves 7g7f 3c3d";
  std::vector<std::string> lines = Go(position, "go btime 0 wtime 0 byoyomi 10000");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(UsiWords(lines.back()).size(), 2u) << lines.back();  // no ponder move unasked
  usi->Send("setoption name USI_Ponder value true");
  lines = Go(position, "go btime 0 wtime 0 byoyomi 10000");
  ASSERT_FALSE(lines.empty());
  const std::vector<std::string> w = UsiWords(lines.back());
  ASSERT_EQ(w.size(), 4u) << lines.back();
  EXPECT_EQ(w[2], "ponder");
  EXPECT_TRUE(Replays(position, {w[1], w[3]})) << lines.back();
}

}  // namespace
