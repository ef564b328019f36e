// Drives the real syougi-cli binary: output layout, exit statuses and one-line errors.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/CliRun.h"

namespace {

CliRun Invoke(const std::string& args) { return RunCli(args); }

}  // namespace

TEST(CliPerft, CountsDividesAndRefuses) {
  // Without the binary the test is skipped rather than failed, so the rest of the suite can run
  // alone.
  if (!std::ifstream(Cli())) GTEST_SKIP() << "syougi-cli is not built";

  CliRun plain = Invoke("perft 3");
  EXPECT_EQ(plain.status, 0);
  ASSERT_FALSE(plain.out.empty());
  EXPECT_EQ(plain.out.back(), "25470");
  EXPECT_NE(plain.err.empty() ? std::string() : plain.err.back(), "");  // nodes per second

  CliRun divide = Invoke("perft 2 --divide");
  EXPECT_EQ(divide.status, 0);
  // One line for each of the 30 first moves, then the total.
  ASSERT_EQ(divide.out.size(), 31u);
  EXPECT_EQ(divide.out.front(), "5i6h 30");
  EXPECT_EQ(divide.out.back(), "900");

  // Promotion and drop notation, and the difference between the two pawn-drop rules.
  CliRun drops = Invoke("perft 1 --divide '3skg3/9/3G1G3/9/9/9/9/9/4K4 b P 1'");
  EXPECT_EQ(drops.status, 0);
  // The drop is searched for anywhere in the list, so its position among the moves does not
  // matter. The silver on 6a and the gold on 4a can both capture on 5b, so this pawn check is not
  // mate.
  bool pawnDrop = false;
  for (const std::string& line : drops.out) pawnDrop |= line == "P*5b 1";
  EXPECT_TRUE(pawnDrop);
  CliRun promotions = Invoke("perft 1 --divide '4k4/9/P8/9/9/9/9/9/4K4 b - 1'");
  ASSERT_GE(promotions.out.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(promotions.out.end() - 3, promotions.out.end() - 1),
            (std::vector<std::string>{"9c9b 1", "9c9b+ 1"}));  // the pawn comes after the king
  CliRun engine = Invoke("perft 1 --engine-rules '3skg3/9/3G1G3/9/9/9/9/9/4K4 b P 1'");
  ASSERT_FALSE(engine.out.empty());
  // The engine's own rule yields exactly one move fewer in the same position.
  EXPECT_EQ(std::stoi(engine.out.back()) + 1, std::stoi(drops.out.back()));

  // Two unpromoted pawns of one side on a file, a board cut short, a depth that is no number, and
  // missing or unknown commands. Each must exit with 2 and leave standard output empty, so a
  // caller cannot take an error for a count.
  for (const char* bad : {"perft 2 '4k4/9/9/9/4P4/9/4P4/9/4K4 b - 1'",
                          "perft 2 'lnsgkgsnl/1r5b1 b - 1'", "perft x", "perft", "", "nonsense"}) {
    CliRun r = Invoke(bad);
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_TRUE(r.out.empty()) << bad;
    EXPECT_FALSE(r.err.empty()) << bad;
  }
  CliRun refused = Invoke("perft 2 '4k4/9/9/9/4P4/9/4P4/9/4K4 b - 1'");
  EXPECT_EQ(refused.err.size(), 1u);
}
