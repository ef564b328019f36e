// How long a move may take, from the clock of `go`.
#include <gtest/gtest.h>

#include <string>

#include "usi/UsiClock.h"
#include "usi/UsiReader.h"

namespace {

long long Think(const std::string& line, int player, long long margin) {
  UsiGo go;
  std::string error;
  EXPECT_EQ(UsiReadGo(UsiWords(line), &go, &error), 1) << line << ": " << error;
  return UsiThinkTime(go, player, margin);
}

TEST(UsiClock, ShareOfTheClockLessTheMargin) {
  struct Case {
    const char* go;
    int player;
    long long margin, ms;
  } cases[] = {
      {"go btime 0 wtime 0 byoyomi 1000", 0, 300, 700},
      {"go btime 0 wtime 0 byoyomi 1000", 1, 0, 1000},
      {"go btime 60000 wtime 30000 byoyomi 1000", 0, 100, 1000 + 2000 - 100},
      {"go btime 60000 wtime 30000 byoyomi 1000", 1, 100, 1000 + 1000 - 100},  // white's clock
      {"go btime 30000 wtime 30000 binc 5000 winc 5000", 0, 200, 5000 + 1000 - 200},
      {"go btime 3000 wtime 3000 binc 5000 winc 5000", 1, 0, 3000},  // never past the clock
      {"go btime 90000 wtime 90000", 0, 0, 3000},                    // sudden death: a thirtieth
      {"go btime 0 wtime 0 byoyomi 200", 0, 300, 1},                 // margin above the byoyomi
      {"go btime 10 wtime 10", 0, 500, 1},
      {"go movetime 2000", 1, 250, 1750},
      {"go infinite", 0, 300, -1},
      {"go", 0, 300, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.go) + " player " + std::to_string(c.player));
    EXPECT_EQ(Think(c.go, c.player, c.margin), c.ms);
  }
}

// Pondering keeps the clock of the move it ponders on: the time counts from ponderhit.
TEST(UsiClock, PonderGetsTheSameShare) {
  EXPECT_EQ(Think("go ponder btime 0 wtime 0 byoyomi 1000", 0, 300), 700);
}

}  // namespace
