// Material, piece-square sums, capture threat, leaf value and opening plans, on positions small
// enough to work the numbers out by hand.

#include <gtest/gtest.h>

#include "engine/eval/EvalTables.h"
#include "engine/eval/EvalTestUtil.h"

namespace {

struct MaterialCase {
  const char* name;
  const char* sfen;
  const char* move;
  int moverChange;  // komaValue of the side to move
  int otherChange;
};

TEST(Material, MovesChangeTheSumsByTheirWorthAndUnmakingRestoresThem) {
  const MaterialCase cases[] = {
      // 115 in hand, 100 on the board.
      {"pawn drop", "4k4/9/9/9/9/9/9/9/4K4 b P 1", "P*5e", -15, 0},
      // The rook's 1040 leaves the loser; the captor gains 1040 + 230 in hand.
      {"rook capture", "4k4/9/9/9/4r4/9/9/4R4/4K4 b - 1", "5h5e", 1270, -1040},
      // A horse is worth 1150 on the board, a bishop in hand 890 + 220.
      {"horse capture", "4k4/9/9/9/4+b4/9/9/4R4/4K4 b - 1", "5h5e", 1110, -1150},
      // Promoting a pawn: 420 - 100.
      {"promotion", "4k4/9/4P4/9/9/9/9/9/4K4 b - 1", "5c5b+", 320, 0},
      // A tokin taken by player 1 goes to hand as a pawn: 420 off, 115 on.
      {"tokin captured", "4k4/4+P4/9/9/9/9/9/9/4K4 w - 1", "5a5b", 115, -420},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int side = 0;
    auto think = ThinkFromSfen(c.sfen, &side);
    Evaluate(think.get());
    const int before[2] = {think->komaValue[0], think->komaValue[1]};
    MOVE_TE m = UsiMove(think.get(), c.move, side);
    Make(think.get(), m);
    EXPECT_EQ(think->komaValue[side] - before[side], c.moverChange);
    EXPECT_EQ(think->komaValue[1 - side] - before[1 - side], c.otherChange);
    Unmake(think.get(), m);
    EXPECT_EQ(think->komaValue[0], before[0]);
    EXPECT_EQ(think->komaValue[1], before[1]);
  }
}

struct TableCase {
  const char* name;
  const char* sfen;
  int high0;  // tableValueHigh[0]
};

TEST(Material, BishopsAndRooksEarnOnlyAttackAndOtherPiecesTheBetterOfAttackAndDefence) {
  const TableCase cases[] = {
      // Rook on 9九, far from the enemy king on 5一: 25 + 50 - 100 < 0, ignored.
      {"far rook", "4k4/9/9/9/9/9/9/9/R3K4 b - 1", 0},
      // Rook one rank in front of the enemy king: (170 + 50 - 100) percent of 1040.
      {"rook in front of the king", "4k4/4R4/9/9/9/9/9/9/4K4 b - 1", 1248},
      // Gold beside its own king: defence 142 beats attack 25; 42 percent of 690.
      {"gold beside its king", "4k4/9/9/9/9/9/9/9/4KG3 b - 1", 289},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto think = ThinkFromSfen(c.sfen);
    Evaluate(think.get());
    EXPECT_EQ(think->tableValueHigh[0], c.high0);
    EXPECT_EQ(think->tableValueHigh[1], 0);
  }
}

TEST(Material, AKingCapturingAPawnTakesItOffTheLowSumAndAKingMoveLeavesTheLowSumAlone) {
  auto think = ThinkFromSfen("4k4/9/9/9/9/9/9/4p4/4K4 b - 1");
  Evaluate(think.get());
  const int low1 = think->tableValueLow[1];
  ASSERT_NE(low1, 0);
  MOVE_TE take = UsiMove(think.get(), "5i5h", 0);
  Make(think.get(), take);
  EXPECT_EQ(think->tableValueLow[1], 0);
  EXPECT_EQ(think->ouPosNow[0], Sq(5, 8));
  EXPECT_EQ(think->ouPosRoot[0], Sq(5, 9));
  Unmake(think.get(), take);
  EXPECT_EQ(think->tableValueLow[1], low1);
  EXPECT_EQ(think->ouPosNow[0], Sq(5, 9));

  // Without a capture a king move changes the silver-to-rook sums only.
  auto gold = ThinkFromSfen("4k4/9/9/9/9/9/9/4G4/4K1P2 b - 1");
  Evaluate(gold.get());
  const int low0 = gold->tableValueLow[0], high0 = gold->tableValueHigh[0];
  MOVE_TE step = UsiMove(gold.get(), "5i6i", 0);
  Make(gold.get(), step);
  EXPECT_EQ(gold->tableValueLow[0], low0);
  EXPECT_NE(gold->tableValueHigh[0], high0);
  Unmake(gold.get(), step);
  EXPECT_EQ(gold->tableValueHigh[0], high0);
}

TEST(Material, CaptureThreatCountsAnUndefendedPawnAndSkipsADefendedOne) {
  // White pawn on 5五 under the rook: 200 + 15, and its place is worth 100 (defence row 4 and
  // attack row 12 both read 100 in column 0), so nothing more.
  auto loose = ThinkFromSfen("4k4/9/9/9/4p4/9/9/4R4/4K4 b - 1");
  Evaluate(loose.get());
  EXPECT_EQ(loose->BattleValueLight(0), 215);
  EXPECT_EQ(loose->BattleValueLight(1), 0);
  auto held = ThinkFromSfen("4k4/9/9/4g4/4p4/9/9/4R4/4K4 b - 1");
  Evaluate(held.get());
  EXPECT_EQ(held->BattleValueLight(0), 0);
}

TEST(Material, ACaptureWeighsTheTargetAgainstTheCheapestAttacker) {
  // White silver on 5五 defended by a gold, attacked by a black rook and a black pawn: the pawn
  // is the cheapest attacker, 1280 - 200.
  auto think = ThinkFromSfen("4k4/9/9/4g4/R3s4/4P4/9/9/4K4 b - 1");
  EXPECT_EQ(think->Battle_Light(Sq(5, 5), 0), 1080);
  // Player 1 takes a black gold with a white lance (codes with the owner bit): 1380 - 860.
  auto upper = ThinkFromSfen("4k4/4l4/9/9/4G4/4P4/9/9/4K4 w - 1");
  EXPECT_EQ(upper->Battle_Light(Sq(5, 5), 1), 520);
}

TEST(Material, LeafValuesWorkedOutByHand) {
  // Hands split evenly but for two pawns; no pawns or rooks on the board, so each side's
  // opening shape is -15 (no pawn in its king's file); at phase 0 only material and the shape
  // of the side that has just moved count. Player 0 to move: 230 + 15; player 1: 230 - 15.
  auto material = ThinkFromSfen("4k4/9/9/9/9/9/9/9/4K4 b RB2G2S2N2L10Prb2g2s2n2l8p 1");
  material->SetProgressLevel(0);
  material->Value_Create();
  EXPECT_EQ(material->NodeValue(0, 0, 0), 245);
  EXPECT_EQ(material->NodeValue(1, 0, 0), 215);

  // A white bishop on 5五 hangs to a black pawn. Material: 100 + 1110 + 920 (pawn, bishop and
  // eight pawns in hand) against 890 + 1035, so 205. Threat: 1780 + 220 in hand + its place
  // (attack row 12 reads 100, + 50, so 50 percent of 890 = 445) = 2445. Player 0's pawn stands
  // in its king's file (shape 0); player 1's shape is -15, stored +15. Total 2665 at phase 0.
  auto hanging = ThinkFromSfen("4k4/9/9/9/4b4/4P4/9/9/4K4 b RB2G2S2N2L8Pr2g2s2n2l9p 1");
  hanging->SetProgressLevel(0);
  hanging->Value_Create();
  EXPECT_EQ(hanging->BattleValueLight(0), 2445);
  EXPECT_EQ(hanging->NodeValue(0, 0, 0), 2665);

  // Phase 50, black king on 5九 with no defenders; a white pawn on 5七 attacks 5八.
  // Material: 8395 in black's hand against 8280 + 100: 15.
  // White pawn: attack row 10 reads 170 against black's king: low sum 70.
  // Black safety: 5八 empty, one attacker over the king alone (D = 1): -250, n = 2; the edge
  // behind the king +75 / 2 = 37; b = -213; white's hand (30+100+150+700+800+550+600 = 2930)
  // sharpens it by 2930 * 2 / 12 = 488: -701; m = 2, so 2 * -701 * 50 / 200 = -350.
  // White safety: only the edge, 37; 2 * 37 * 50 / 200 = 18.
  // Shapes: white's pawn stands unattacked on its R2 row in its king's file: 90, stored -90.
  // 15 + 50 * (0 - 70 - 350 - 18) / 100 + 50 * -90 / 100 = 15 - 219 - 45 = -249.
  auto bare = ThinkFromSfen("4k4/9/9/9/9/9/4p4/9/4K4 b RB2G2S2N2L9Prb2g2s2n2l8p 1");
  bare->SetProgressLevel(50);
  bare->Value_Create();
  EXPECT_EQ(bare->komaValue[0] - bare->komaValue[1], 15);
  EXPECT_EQ(bare->tableValueLow[1], 70);
  EXPECT_EQ(bare->safeValue[0], -350);
  EXPECT_EQ(bare->safeValue[1], 18);
  EXPECT_EQ(bare->firstValue[1], -90);
  EXPECT_EQ(bare->NodeValue(0, -1000000, 1000000), -249);
}

TEST(Material, OpeningPlanOfARootMove) {
  auto think = ThinkFromSfen("startpos");
  think->SetFallStyle(0);
  Evaluate(think.get());
  ASSERT_EQ(think->progressLevel, 0);
  MOVE_TE king = UsiMove(think.get(), "5i6h", 0);
  // The sums start at -50: -50 + 8 (6八) - (-10) (5九).
  EXPECT_EQ(think->FallCalc(king, 0, 0), -32);
  EXPECT_EQ(think->fallValue[0], -50);  // applied and taken back

  MOVE_TE drop{};
  auto hand = ThinkFromSfen("4k4/9/9/9/9/9/9/9/4K4 b P 1");
  hand->SetFallStyle(0);
  Evaluate(hand.get());
  drop = UsiMove(hand.get(), "P*5e", 0);

  struct {
    const char* name;
    SyoThink* board;
    MOVE_TE move;
    int atPly;
    int style;
    int level;
  } zeros[] = {
      {"drop", hand.get(), drop, 0, 0, 0},
      {"null move", think.get(), g_NullMove, 0, 0, 0},
      {"below the root", think.get(), king, 1, 0, 0},
      {"no plan", think.get(), king, 0, -1, 0},
      {"past the opening", think.get(), king, 0, 0, 21},
  };
  for (auto& z : zeros) {
    SCOPED_TRACE(z.name);
    z.board->SetFallStyle(z.style);
    z.board->SetProgressLevel(z.level);
    EXPECT_EQ(z.board->FallCalc(z.move, 0, z.atPly), 0);
  }
  think->SetProgressLevel(20);  // 20 is still the opening
  think->SetFallStyle(0);
  EXPECT_EQ(think->FallCalc(king, 0, 0), -32);

  // Player 1 reads the table turned: its king on 1一 reads 9九 (40), on 1二 reads 9八 (-10).
  auto upper = ThinkFromSfen("9/8k/9/9/9/9/9/9/4K4 w - 1");
  upper->SetFallStyle(0);
  Evaluate(upper.get());
  upper->SetProgressLevel(0);  // the pieces left out count as player 0's hand and raise it
  EXPECT_EQ(upper->FallTable_GetTableValue(0x28, Sq(1, 1)), 40);
  EXPECT_EQ(upper->FallCalc(UsiMove(upper.get(), "1b1a", 1), 1, 0), -50 + 10 + 40);
}

TEST(Material, ThePlanKeepsWithinItsRange) {
  SyoThink think;
  EXPECT_EQ(think.fallStyle, -1);
  think.SetFallStyle(12);
  EXPECT_EQ(think.fallStyle, 9);
  think.SetFallStyle(-4);
  EXPECT_EQ(think.fallStyle, -1);
  think.SetFallStyle(3);
  EXPECT_EQ(think.fallStyle, 3);
}

TEST(Material, PlanTableTellingRows) {
  auto at = [](int plan, int kind, int file, int rank) {
    return static_cast<int>(
        s_FallTable[(kind - 1) * 810 + plan * 81 + (rank - 1) * 9 + (9 - file)]);
  };
  EXPECT_EQ(at(0, OU, 9, 9), 40);
  EXPECT_EQ(at(0, OU, 6, 8), 8);
  EXPECT_EQ(at(0, KIN, 4, 9), -5);
  EXPECT_EQ(at(2, OU, 7, 8), 0);
  EXPECT_LE(at(2, OU, 5, 9), -20);
  EXPECT_GE(at(2, OU, 5, 9), -30);
  EXPECT_EQ(at(3, FU, 8, 5), -20);
  EXPECT_EQ(at(6, OU, 4, 9), -2);
  EXPECT_EQ(at(6, FU, 5, 5), -50);
  EXPECT_EQ(at(9, FU, 2, 4), 30);
  EXPECT_EQ(at(9, FU, 2, 7), -20);
  EXPECT_EQ(at(5, HI, 9, 1), -10);  // unmarked
  int marked = 0;
  for (int k = 0; k < FALL_TABLE_SIZE; ++k) {
    EXPECT_GE(s_FallTable[k], -60);
    EXPECT_LE(s_FallTable[k], 40);
    marked += s_FallTable[k] != -10;
  }
  EXPECT_LT(marked, FALL_TABLE_SIZE / 10);  // nearly every entry is the default
}

}  // namespace

namespace {

// Taking a stone changes no term: a stone is worth nothing on the board, in hand or in a plan.
TEST(Material, CapturingAStoneIsWorthNothing) {
  int setup[SETUP_SIZE] = {};
  auto put = [&](int sq, int code) { setup[((sq >> 4) - 2) * 9 + (sq & 0x0F) - 1] = code; };
  put(Sq(5, 1), 0x28);
  put(Sq(5, 9), 0x08);
  put(Sq(5, 8), 0x07);
  put(Sq(5, 5), 0x09);  // a stone in the rook's file
  put(Sq(1, 1), 0x29);
  SyoThink think;
  ASSERT_EQ(think.SetSituation(setup), 1);
  think.SetFallStyle(0);
  think.SetProgressLevel(0);
  think.Value_Create();
  const int material[2] = {think.komaValue[0], think.komaValue[1]};
  const int high0 = think.tableValueHigh[0];
  MOVE_TE take{};
  think.SetMoveTe(&take, think.BanGetIndex(Sq(5, 8)), Sq(5, 5), 0);
  ASSERT_EQ(take.capType, 0x09);
  EXPECT_EQ(think.FallCalc(take, 0, 0), -50);  // the rook's squares are unmarked in plan 0
  Make(&think, take);
  EXPECT_EQ(think.komaValue[0], material[0]);
  EXPECT_EQ(think.komaValue[1], material[1]);
  Unmake(&think, take);
  EXPECT_EQ(think.tableValueHigh[0], high0);
  EXPECT_EQ(think.komaValue[0], material[0]);

  // Player 1's rook takes a stone of the other colour code.
  MOVE_TE upper{};
  put(Sq(5, 8), 0);
  put(Sq(5, 2), 0x27);
  put(Sq(5, 5), 0x29);
  SyoThink other;
  ASSERT_EQ(other.SetSituation(setup), 1);
  other.Value_Create();
  const int before1 = other.komaValue[1];
  other.SetMoveTe(&upper, other.BanGetIndex(Sq(5, 2)), Sq(5, 5), 0);
  ASSERT_EQ(upper.capType & 0x0F, ISHI);
  Make(&other, upper);
  EXPECT_EQ(other.komaValue[1], before1);
  Unmake(&other, upper);
}

}  // namespace

// The capture threat looks only at the pieces PiecesOnBoard names; it must name exactly the
// owner's pieces on board squares, the last indices (the pawns 33-40) and the squares at the
// board's corners and beside its edges included.
TEST(Material, PiecesOnBoardNamesTheOwnersPiecesOnBoardSquares) {
  auto expected = [](const SyoBan& b, int owner) {
    uint64_t bits = 0;
    for (int i = 1; i <= 40; ++i)
      if (((b.komaType[i] >> 5) & 1) == owner && Uty_IsBanIn(b.komaPos[i]))
        bits |= uint64_t{1} << (i - 1);
    return bits;
  };
  for (const char* sfen : {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1",
                           "l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w GR5pnsg 1",
                           "4k4/9/9/9/9/9/9/9/4K4 b G 1"}) {
    auto t = ThinkFromSfen(sfen);
    for (int owner = 0; owner <= 1; ++owner)
      EXPECT_EQ(SyoThink::PiecesOnBoard(*t, owner), expected(*t, owner)) << sfen;
  }
  // Squares at and just past the edges of the board, hand squares and the square of a piece
  // not in play, each given to pieces of both sides at the low and the high indices.
  auto t = ThinkFromSfen("lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1");
  const unsigned char squares[] = {0x21, 0x29, 0xA1, 0xA9, 0x20, 0x2A, 0xAA,          0xB1,
                                   0x11, 0x19, 0x2F, 0x30, 0xD1, 0xF7, KOMA_POS_NONE, 0x55};
  for (int shift = 0; shift < 16; ++shift) {
    for (int i = 1; i <= 40; ++i) t->komaPos[i] = squares[(i + shift) % 16];
    for (int owner = 0; owner <= 1; ++owner)
      EXPECT_EQ(SyoThink::PiecesOnBoard(*t, owner), expected(*t, owner)) << shift;
  }
}
