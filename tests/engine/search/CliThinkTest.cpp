// Drives the real syougi-cli binary: think's answer and errors, bench's repeatable count.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/CliRun.h"

namespace {

CliRun Invoke(const std::string& args) { return RunCli(args); }

TEST(CliThink, PrintsValueLineAndMoveOrResign) {
  if (!std::ifstream(Cli())) GTEST_SKIP() << "syougi-cli is not built";
  CliRun mate = Invoke("think --level 2 sfen 4k4/9/4G4/9/9/9/9/9/4K4 b G 1");
  EXPECT_EQ(mate.status, 0);
  ASSERT_EQ(mate.out.size(), 3u);
  EXPECT_EQ(mate.out[0], "value mate 1");
  EXPECT_EQ(mate.out[1], "pv G*5b");
  EXPECT_EQ(mate.out[2], "G*5b");

  // Upper to move after 7g7f: the value is told from its side, the line starts with the move.
  CliRun reply = Invoke("think --level 1 startpos moves 7g7f");
  EXPECT_EQ(reply.status, 0);
  ASSERT_EQ(reply.out.size(), 3u);
  EXPECT_EQ(reply.out[0].rfind("value ", 0), 0u);
  EXPECT_EQ(reply.out[1].substr(3, reply.out[2].size()), reply.out[2]);

  CliRun mated = Invoke("think --level 4 sfen 3pkp3/4G4/4S4/9/9/9/9/9/4K4 w - 1");
  EXPECT_EQ(mated.status, 0);
  ASSERT_FALSE(mated.out.empty());
  EXPECT_EQ(mated.out.back(), "resign");

  for (const char* bad :
       {"think --level 5 startpos", "think --level", "think sfen 9/9 b - 1",
        "think startpos moves 7g7x", "think startpos 7g7f", "think /no/such.kif"}) {
    CliRun r = Invoke(bad);
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_TRUE(r.out.empty()) << bad;
    EXPECT_EQ(r.err.size(), 1u) << bad;
  }
}

TEST(CliBench, CountsTheSameNodesEveryRun) {
  if (!std::ifstream(Cli())) GTEST_SKIP() << "syougi-cli is not built";
  CliRun first = Invoke("bench --level 1");
  CliRun second = Invoke("bench --level 1");
  EXPECT_EQ(first.status, 0);
  ASSERT_EQ(first.out.size(), 13u);  // a line per position, then the total
  EXPECT_EQ(first.out, second.out);
  EXPECT_GT(std::stoll(first.out.back()), 0);
  EXPECT_EQ(Invoke("bench --level 7").status, 2);
}

}  // namespace
