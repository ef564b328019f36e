// The command reader: words of a line, go, setoption and position as the GUI writes them, and
// what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/board/Sfen.h"
#include "usi/UsiReader.h"

namespace {

using Words = std::vector<std::string>;

TEST(UsiReader, WordsIgnoreLineEndsAndExtraSpace) {
  EXPECT_EQ(UsiWords("position startpos moves 7g7f"),
            (Words{"position", "startpos", "moves", "7g7f"}));
  EXPECT_EQ(UsiWords("  go \t btime  100\r\n"), (Words{"go", "btime", "100"}));
  EXPECT_EQ(UsiWords("isready\r"), (Words{"isready"}));
  // A blank line gives an empty list, not a list holding one empty word.
  EXPECT_EQ(UsiWords(" \r\n"), Words{});
  // The length 5 is passed because a plain literal would end at the NUL. The NUL does not separate
  // words, so "a", NUL and "b" stay one word of three bytes and only the space splits off "c".
  EXPECT_EQ(UsiWords(std::string("a\0b c", 5)), (Words{std::string("a\0b", 3), "c"}));
}

TEST(UsiReader, GoReadsClocksAndModes) {
  UsiGo go;
  std::string error;
  ASSERT_EQ(UsiReadGo(UsiWords("go btime 60000 wtime 50000 byoyomi 10000"), &go, &error), 1);
  EXPECT_EQ(go.btime, 60000);
  EXPECT_EQ(go.wtime, 50000);
  EXPECT_EQ(go.byoyomi, 10000);
  // -1 marks a clock the line did not name, which keeps it apart from a clock given as 0.
  EXPECT_EQ(go.binc, -1);
  EXPECT_FALSE(go.infinite || go.ponder || go.mate);

  ASSERT_EQ(UsiReadGo(UsiWords("go ponder btime 0 wtime 0 binc 2000 winc 3000"), &go, &error), 1);
  EXPECT_TRUE(go.ponder);
  EXPECT_EQ(go.winc, 3000);

  ASSERT_EQ(UsiReadGo(UsiWords("go mate 3000"), &go, &error), 1);
  EXPECT_TRUE(go.mate);
  EXPECT_EQ(go.mateTime, 3000);
  ASSERT_EQ(UsiReadGo(UsiWords("go mate infinite"), &go, &error), 1);
  EXPECT_TRUE(go.mate);
  // `go` still held 3000 from the line before, so -1 shows that "infinite" overwrites the time.
  EXPECT_EQ(go.mateTime, -1);

  ASSERT_EQ(UsiReadGo(UsiWords("go infinite"), &go, &error), 1);
  EXPECT_TRUE(go.infinite);
  ASSERT_EQ(UsiReadGo(UsiWords("go"), &go, &error), 1);
  // The ponder line above set btime to 0 in this same object; a bare "go" must not inherit it.
  EXPECT_EQ(go.btime, -1);
}

TEST(UsiReader, GoRefusesWhatNoGuiSends) {
  const char* bad[] = {
      "go btime",
      "go btime -5",
      "go btime 12x",
      "go byoyomi 1e3",
      "go wtime 99999999999999",
      "go mate",
      "go mate soon",
      "go mate 100 btime 5",
      "go ponder mate 10",
      "go byoyomi 1000 binc 10",
      "go depth 5",
      "go infinite x",
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    UsiGo go;
    // 777 is neither the unset value -1 nor a number in the list, so a reset before the refusal or
    // a half-read "go btime 12x" that stored 12 would show.
    go.btime = 777;
    std::string error;
    EXPECT_EQ(UsiReadGo(UsiWords(line), &go, &error), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(go.btime, 777);  // nothing filled
  }
}

TEST(UsiReader, SetOptionNameAndValue) {
  std::string name, value, error;
  ASSERT_EQ(UsiReadSetOption(UsiWords("setoption name Level value 3"), &name, &value, &error), 1);
  EXPECT_EQ(name, "Level");
  EXPECT_EQ(value, "3");
  // Both parts may hold spaces: the words between `name` and `value` form the name, those after
  // `value` the value.
  ASSERT_EQ(
      UsiReadSetOption(UsiWords("setoption name Book File value a b.kif"), &name, &value, &error),
      1);
  EXPECT_EQ(name, "Book File");
  EXPECT_EQ(value, "a b.kif");
  ASSERT_EQ(UsiReadSetOption(UsiWords("setoption name USI_Ponder"), &name, &value, &error), 1);
  // An option without a value clears what the previous read left, here "a b.kif".
  EXPECT_EQ(value, "");
  // In the last line `value` is taken as the keyword, which leaves the name empty.
  for (const char* line :
       {"setoption", "setoption Level 3", "setoption name", "setoption name value 3"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(UsiReadSetOption(UsiWords(line), &name, &value, &error), 0);
  }
}

TEST(UsiReader, PositionShapes) {
  UsiPositionText p;
  std::string error;
  ASSERT_EQ(UsiReadPosition(UsiWords("position startpos"), &p, &error), 1);
  EXPECT_EQ(p.sfen, kSfenHirate);
  EXPECT_TRUE(p.moves.empty());
  ASSERT_EQ(UsiReadPosition(UsiWords("position startpos moves 7g7f 3c3d"), &p, &error), 1);
  EXPECT_EQ(p.moves, (Words{"7g7f", "3c3d"}));
  ASSERT_EQ(
      UsiReadPosition(UsiWords("position sfen 8k/9/9/9/9/9/9/9/K8 b G 1 moves G*2b"), &p, &error),
      1);
  EXPECT_EQ(p.sfen, "8k/9/9/9/9/9/9/9/K8 b G 1");
  EXPECT_EQ(p.moves, Words{"G*2b"});
  // The move number may be left out, and the text is then kept without one being added.
  ASSERT_EQ(UsiReadPosition(UsiWords("position sfen 8k/9/9/9/9/9/9/9/K8 w -"), &p, &error), 1);
  EXPECT_EQ(p.sfen, "8k/9/9/9/9/9/9/9/K8 w -");

  // "8k/9 b" lacks the field for the hands, while "b - 1 2" has one field too many before `moves`.
  for (const char* line :
       {"position", "position start", "position startpos 7g7f", "position sfen 8k/9 b",
        "position sfen 8k/9/9/9/9/9/9/9/K8 b - 1 2 moves", "position startpos move 7g7f"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(UsiReadPosition(UsiWords(line), &p, &error), 0);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
