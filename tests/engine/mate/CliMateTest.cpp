// Drives the real syougi-cli mate: verdict as the last line, exit statuses, one-line errors.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MateFixture.h"

#include "support/CliRun.h"

namespace {

std::string Records() { return std::string(SYOUGI_SHARED_DATA) + "/records/"; }

CliRun Invoke(const std::string& args) { return RunCli("mate " + args); }

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

class CliMate : public MateFixture {
 protected:
  void SetUp() override {
    if (!std::ifstream(Cli())) GTEST_SKIP() << "syougi-cli is not built";
    MateFixture::SetUp();
  }
};

TEST_F(CliMate, PrintsTheVerifiedLineOrTheVerdictWithItsStatus) {
  CliRun one = Invoke("\"4k4/9/4P4/9/9/9/9/9/4K4 b G 1\"");
  EXPECT_EQ(one.status, 0);
  ASSERT_FALSE(one.out.empty());
  EXPECT_EQ(one.out.back(), "G*5b");
  ASSERT_FALSE(one.err.empty());
  EXPECT_NE(one.err.back().find("nodes/s"), std::string::npos);

  // White to move attacks just the same; the line is in USI moves from White's side.
  CliRun white = Invoke("\"4k4/9/9/9/9/9/4p4/9/4K4 w g 1\"");
  EXPECT_EQ(white.status, 0);
  ASSERT_FALSE(white.out.empty());
  EXPECT_EQ(white.out.back(), "G*5h");

  // Nothing can give check: refuted without any cut.
  CliRun none = Invoke("\"4k4/9/9/9/9/9/9/9/4K4 b - 1\"");
  EXPECT_EQ(none.status, 1);
  ASSERT_FALSE(none.out.empty());
  EXPECT_EQ(none.out.back(), "nomate");

  // A position with moves, quoted as one argument or given as separate words: the mate in one
  // after both kings step out and back.
  for (const char* pos : {"\"sfen 4k4/9/4P4/9/9/9/9/9/4K4 b G 1 moves 5i5h 5a4a 5h5i 4a5a\"",
                          "sfen 4k4/9/4P4/9/9/9/9/9/4K4 b G 1 moves 5i5h 5a4a 5h5i 4a5a"}) {
    SCOPED_TRACE(pos);
    CliRun moved = Invoke(pos);
    EXPECT_EQ(moved.status, 0);
    ASSERT_FALSE(moved.out.empty());
    EXPECT_EQ(moved.out.back(), "G*5b");
  }

  CliRun spent = Invoke("--nodes 5 \"ln7/1k2s4/1pp6/p8/9/3L5/9/9/9 b RBGNrb3g3s2n2l15p 1\"");
  EXPECT_EQ(spent.status, 3);
  ASSERT_FALSE(spent.out.empty());
  EXPECT_EQ(spent.out.back(), "unknown");
}

TEST_F(CliMate, ReadsARecordFromItsStartAndRebuildsItsSolution) {
  if (!std::ifstream(Records() + "sos-mate7.kif")) GTEST_SKIP() << "no shared records";
  CliRun r = Invoke("--start " + Records() + "sos-mate7.kif");
  EXPECT_EQ(r.status, 0);
  ASSERT_FALSE(r.out.empty());
  const auto line = Words(r.out.back());
  ASSERT_EQ(line.size(), 7u) << r.out.back();
  EXPECT_EQ(line.front(), "G*6f");
  LayOut("9/9/3ppP3/3r5/3nkB3/5R3/3sgG3/9/9 b Gbg3s3n4l15p 1");  // the record's start, in SFEN
  EXPECT_EQ(CheckMatingLine(board.get(), 0, line, 3), "");
}

TEST_F(CliMate, PrintsABrinkmateOnlyWhenEveryReplyIsAnswered) {
  CliRun found =
      Invoke("--hissi --depth 3 \"4SSknl/9/4s1ppp/3ppR3/9/5pr2/7PP/9/8L b 2b4gs3n2l10p 1\"");
  EXPECT_EQ(found.status, 0);
  ASSERT_FALSE(found.out.empty());
  EXPECT_EQ(found.out.back(), "4d4c+");

  CliRun none = Invoke("--hissi \"4k4/9/9/9/9/9/9/9/4K4 b G 1\"");
  EXPECT_EQ(none.status, 3);
  ASSERT_FALSE(none.out.empty());
  EXPECT_EQ(none.out.back(), "unknown");
}

TEST_F(CliMate, RefusesBadInputInOneLine) {
  const char* bad[] = {
      "",                                   // no position
      "--nodes 0 startpos",                 // budget
      "--nodes x startpos",                 // budget
      "--level 9 startpos",                 // level
      "--frobnicate startpos",              // option
      "\"4k4/9/9/9/9/9/9/9/4K4 b Z 1\"",    // SFEN
      "\"4k4/9/4R4/9/9/9/9/9/4K4 b - 1\"",  // the side not to move is in check
      "\"9/9/9/9/9/9/9/9/4K4 b G 1\"",      // no defending king
      "startpos moves 7g7f 7g7f",           // illegal move
      "/nonexistent/file.kif",              // not a position, not a file
  };
  for (const char* args : bad) {
    SCOPED_TRACE(args);
    CliRun r = Invoke(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err.size(), 1u);
  }
}

}  // namespace
