// The 27-point declaration: the king in the three far ranks and not in check, ten other pieces
// there, 28 points for black and 27 for white counting rook and bishop 5 and hand pieces too.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/board/Sfen.h"
#include "usi/UsiDeclare.h"

namespace {

TEST(UsiDeclare, PointsAndConditions) {
  struct Case {
    const char* sfen;
    int points, pieces, may;
  } cases[] = {
      // Nine pawns and a rook beside the king on the far ranks: 14 points, 10 pieces.
      {"9/R3K4/PPPPPPPPP/9/9/9/9/9/8k b RB4P 1", 28, 10, 1},
      {"9/R3K4/PPPPPPPPP/9/9/9/9/9/8k b RB3P 1", 27, 10, 0},    // black needs 28
      {"9/R3K4/PPPPPPPP1/9/9/9/9/9/8k b RBB5P 1", 33, 9, 0},    // nine pieces only
      {"9/R8/PPPPPPPPP/4K4/9/9/9/9/8k b RB4P 1", 28, 10, 0},    // king one rank short
      {"4r4/R3K4/PPPPPPPPP/9/9/9/9/9/8k b B4P 1", 23, 10, 0},   // in check and short
      {"4r4/R3K4/PPPPPPPPP/9/9/9/9/9/8k b BB4P 1", 28, 10, 0},  // in check
      // Promoted pieces count as what they were: a dragon and a horse 5 each.
      {"4K4/+R+B7/PPPPPPPP1/9/9/9/9/9/8k b R3P 1", 26, 10, 0},
      {"4K4/+R+B7/PPPPPPPP1/9/9/9/9/9/8k b RB3P 1", 31, 10, 1},
      // White: the same in the near ranks, 27 points are enough.
      {"8K/9/9/9/9/9/ppppppppp/r3k4/9 w rb3p 1", 27, 10, 1},
      {"8K/9/9/9/9/9/ppppppppp/r3k4/9 w rb2p 1", 26, 10, 0},
      // The opponent's pieces there count for nothing.
      {"9/R3K4/PPPPPPPPp/9/9/9/9/9/8k b RB4P 1", 27, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sfen);
    auto board = std::make_unique<SyoBan>();
    int player = 0;
    std::string error;
    ASSERT_EQ(SfenSetup(board.get(), c.sfen, &player, &error), 1) << error;
    int pieces = -1;
    EXPECT_EQ(UsiDeclarePoints(*board, player, &pieces), c.points);
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(UsiMayDeclare(*board, player), c.may);
  }
}

}  // namespace
