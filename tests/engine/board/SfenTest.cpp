/*
 * Checks the text forms of a position and of a move against the board they describe. Sample
 * strings are read, set up on a board and written back, and the results are compared as snapshots,
 * hand counts or text. Refused input must return 0, give a one-line reason and leave the board
 * unchanged. A move is read against a board and a side, so "P*5b" passes on one position and fails
 * on another.
 */
#include <gtest/gtest.h>

#include "BoardTestUtil.h"

TEST(Sfen, EvenStartReadsAsTheEvenGame) {
  SyoBan even;
  even.Init_Hirate();
  auto b = BoardFromSfen("startpos");
  EXPECT_EQ(BoardSnapshot(even).Diff(BoardSnapshot(*b)), "");
  EXPECT_EQ(SfenWrite(*b, 0), kSfenHirate);
  const char* hands = "l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RG5psng 1";
  int player = 0;
  auto m = BoardFromSfen(hands, &player);
  EXPECT_EQ(player, 1);
  // The owner bit 0x20 plus pawn code 0x01 gives 0x21, player 1's five pawns; 0x07 is player 0's
  // rook.
  EXPECT_EQ(m->DaiCnt(0x21), 5);
  EXPECT_EQ(m->DaiCnt(0x07), 1);
  // The hand read as RG5psng comes back as RGgsn5p, because the writer uses its own fixed piece
  // order.
  EXPECT_EQ(SfenWrite(*m, 1), "l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1");
  SFEN_POSITION pos;
  std::string error;
  EXPECT_EQ(SfenRead("sfen 4k4/9/9/9/9/9/9/9/9 b - 12", &pos, &error), 1) << "a missing king is allowed";
  EXPECT_EQ(pos.moveNumber, 12);
}

TEST(Sfen, RefusesWhatNoPositionHolds) {
  struct Case {
    const char* sfen;
    const char* reason;  // a word the one-line error must contain
  } cases[] = {
      {"", "needs"},
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL x - 1", "side"},
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNX b - 1", "character"},
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSN b - 1", "9"},
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNLL b - 1", "9"},
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1 b - 1", "9 rows"},
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL/9 b - 1", "rows"},
      {"lnsgkgsnl/1r5b1/ppppppppp/55/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1", "9"},
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b R 1", "set"},
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b p 1", "set"},
      {"lnsgkgsnl/1r5b1/ppppppppp/9/4K4/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1", "second king"},
      {"4k4/9/9/9/9/9/9/9/4K4 b K 1", "king in hand"},
      {"P3k4/9/9/9/9/9/9/9/4K4 b - 1", "last rank"},
      {"4k4/9/9/9/9/9/9/9/4K3l b - 1", "last rank"},
      {"1N2k4/9/9/9/9/9/9/9/4K4 b - 1", "knight"},
      {"4k4/N8/9/9/9/9/9/9/4K4 b - 1", "knight"},
      {"4k4/9/9/9/9/9/9/n8/4K4 b - 1", "knight"},
      {"4k4/9/9/9/4P4/9/4P4/9/4K4 b - 1", "file 5"},
      {"4k4/9/9/9/9/9/9/9/4K4 b 19P 1", "hand count"},
      {"4k4/9/9/9/9/9/9/9/4K4 b 0P 1", "hand count"},
      {"4k4/9/9/9/9/9/9/9/4K4 b 3B 1", "hand count"},
      {"4k4/9/9/9/9/9/9/9/4K4 b 100P 1", "hand count"},
      {"4k4/9/9/9/9/9/9/9/4K4 b 2 1", "without a piece"},
      {"4k4/9/9/9/9/9/9/9/4K4 b +P 1", "character"},
      {"4+k4/9/9/9/9/9/9/9/4K4 b - 1", "promote"},
      {"4k3+/9/9/9/9/9/9/9/4K4 b - 1", "'+'"},
      {"4k4/9/9/9/9/9/9/9/4K4 b - 0", "move number"},
      {"4k4/9/9/9/9/9/9/9/4K4 b - x", "move number"},
      {"4k4/9/9/9/9/9/9/9/4K4 b - 1 extra", "unexpected"},
      {"4k4/9/9/9/9/9/9/9/4K4\tb - 1", "character"},
  };
  for (auto c : cases) {
    // Fresh for each row, so a message left by an earlier row cannot satisfy this one.
    SFEN_POSITION pos;
    std::string error;
    EXPECT_EQ(SfenRead(c.sfen, &pos, &error), 0) << c.sfen;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.sfen << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  // A refused position leaves the board as it was.
  SyoBan b;
  b.Init_Hirate();
  BoardSnapshot before(b);
  std::string error;
  // Two unpromoted black pawns on file 5 get the position refused.
  EXPECT_EQ(SfenSetup(&b, "4k4/9/9/9/4P4/9/4P4/9/4K4 b - 1", nullptr, &error), 0);
  EXPECT_EQ(before.Diff(BoardSnapshot(b)), "");
  EXPECT_EQ(SfenRead(std::string(300, '9'), nullptr, &error), 0);
}

TEST(Sfen, UsiMovesReadBackOnlyWhenLegal) {
  auto b = BoardFromSfen("startpos");
  BoardSnapshot before(*b);
  MOVE_TE m;
  ASSERT_EQ(MoveFromUsi(b.get(), "7g7f", 0, &m), 1);
  // A square code is (rank + 1) * 16 + 10 - file, so 7g is 8 * 16 + 3 = 0x83.
  EXPECT_EQ(m.from, 0x83);
  EXPECT_EQ(m.to, 0x73);
  // In order: a two-square pawn step, the opponent's pawn, a drop with an empty hand, promotion
  // outside the zone, no text, a trailing character, and a lance moving diagonally onto its own
  // bishop.
  for (const char* bad : {"7g7e", "3c3d", "P*5e", "7g7f+", "", "7g7f7", "9i8h"})
    EXPECT_EQ(MoveFromUsi(b.get(), bad, 0, &m), 0) << bad;
  EXPECT_EQ(before.Diff(BoardSnapshot(*b)), "");

  // A pawn drop that a defender can take is legal under the rule of shogi.
  auto d = BoardFromSfen("3skg3/9/3G1G3/9/9/9/9/9/4K4 b P 1");
  ASSERT_EQ(MoveFromUsi(d.get(), "P*5b", 0, &m), 1);
  EXPECT_EQ(m.from, 0xD1);
  // Here the golds guard 5b, 6b and 4b and the silvers 6a and 4a, so the drop would be mate, which
  // shogi forbids for a pawn.
  EXPECT_EQ(MoveFromUsi(BoardFromSfen("4k4/2S3S2/3G1G3/9/9/9/9/9/4K4 b P 1").get(), "P*5b", 0, &m), 0);
}
