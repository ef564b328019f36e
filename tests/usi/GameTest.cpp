// The game of `position`: moves checked with the exact rules, at most 1023 of them, and a
// refused command leaving the game as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/board/Sfen.h"
#include "usi/UsiGame.h"

namespace {

// A shuffle of the rooks that any number of moves long stays legal.
std::string Shuffle(int moves) {
  const char* cycle[] = {"2h3h", "8b7b", "3h2h", "7b8b"};
  std::string text = "position startpos moves";
  for (int k = 0; k < moves; ++k) text += std::string(" ") + cycle[k % 4];
  return text;
}

int Read(const std::string& line, UsiGame* game, std::string* error) {
  UsiPositionText text;
  if (!UsiReadPosition(UsiWords(line), &text, error)) return 0;
  auto scratch = std::make_unique<SyoBan>();
  return UsiReadGame(text, scratch.get(), game, error);
}

TEST(UsiGame, MovesAreCheckedWithTheExactRules) {
  struct Case {
    const char* line;
    int ok;
    int toMove;
  } cases[] = {
      {"position startpos moves 7g7f 3c3d 8h2b+ 3a2b", 1, 0},
      {"position startpos moves 7g7f 3c3d 8h2b 3a2b", 1, 0},  // promotion is optional there
      {"position startpos moves 7g7f 7g7f", 0, 0},
      {"position startpos moves 7g7f 3c3d 2b8h", 0, 0},  // not black's bishop
      {"position startpos moves 7f7e", 0, 0},
      {"position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*5e", 1, 1},
      {"position startpos moves P*5e", 0, 0},  // nothing in hand
      // A pawn drop the engine's own quick test calls mate: a silver takes the pawn.
      {"position sfen 3skg3/9/3G1G3/9/9/9/9/9/4K4 b P 1 moves P*5b", 1, 1},
      {"position sfen 4k4/2S3S2/3G1G3/9/9/9/9/9/4K4 b P 1 moves P*5b", 0, 0},  // real mate
      {"position sfen 8k/9/9/9/9/9/9/9/K8 w g 1 moves G*1h", 1, 0},
      {"position sfen 8k/9/9/9/9/9/9/9/K8 w G 1 moves G*1h", 0, 0},  // black's gold
      {"position sfen 8k/9/9/9/9/9/9/9/K8 w g 1 moves G*1h 9i9h 1h2i", 1, 0},
      {"position sfen 8k/9/9/9/9/9/9/9/K8 w g 1 moves G*1h 9i9h 1h2g", 0, 0},  // no step back
      {"position sfen lnsgkgsnl/9 b - 1", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    UsiGame game;
    std::string error;
    EXPECT_EQ(Read(c.line, &game, &error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(game.ToMove(), c.toMove);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(UsiGame, RecordHolds1023Moves) {
  UsiGame game;
  std::string error;
  ASSERT_EQ(Read(Shuffle(1023), &game, &error), 1) << error;
  EXPECT_EQ(game.moves.size(), 1023u);
  EXPECT_EQ(game.ToMove(), 1);

  UsiGame before = game;
  EXPECT_EQ(Read(Shuffle(1024), &game, &error), 0);
  EXPECT_NE(error.find("1023"), std::string::npos) << error;
  EXPECT_EQ(game.moves.size(), before.moves.size());  // untouched
}

// The laid-out game is the position the moves reach.
TEST(UsiGame, PlayGameReachesThePosition) {
  UsiGame game;
  std::string error;
  ASSERT_EQ(Read("position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e", &game, &error), 1);
  auto board = std::make_unique<SyoBan>();
  ASSERT_EQ(UsiPlayGame(game, board.get()), 1);
  EXPECT_EQ(SfenWrite(*board, game.ToMove()),
            "lnsgkg1nl/1r5s1/pppppp1pp/6p2/5B3/2P6/PP1PPPPPP/7R1/LNSGKGSNL w b 1");
}

}  // namespace
