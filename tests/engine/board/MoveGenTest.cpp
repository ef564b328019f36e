/*
 * Checks the move lists that the board's generators write into an array: how many moves, in what
 * order and with which promotion choices. The generator tests set up a position, generate for a
 * side or a single piece and compare the result with fixed values, often as USI strings in order.
 * Squares are hex, the row in the high digit from 2 at the top and the column in the low digit
 * from 1 at the left, so 0x45 is 5c. The last test covers static helpers that need no board.
 */
#include <gtest/gtest.h>

#include <set>

#include "BoardTestUtil.h"
#include "engine/board/Perft.h"

namespace {

std::vector<std::string> Usi(const MOVE_TE* moves, int n) {
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k) out.push_back(MoveToUsi(moves[k]));
  return out;
}

// Keeps the moves of one piece in the generator's order. Flavour 2 asks MoveAllGenerater2, other
// values ask MoveAllGenerater.
std::vector<std::string> MovesOf(SyoBan* b, int player, int index, int flavour) {
  MOVE_TE moves[MOVE_LIST_MAX];
  int n = flavour == 2 ? b->MoveAllGenerater2(moves, player) : b->MoveAllGenerater(moves, player);
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k)
    if (moves[k].index == index) out.push_back(MoveToUsi(moves[k]));
  return out;
}

}  // namespace

TEST(MoveGen, EvenGameHasThirtyMovesInIndexOrder) {
  SyoBan b;
  b.Init_Hirate();
  MOVE_TE moves[MOVE_LIST_MAX];
  int n = b.MoveAllGenerater(moves, 0);
  ASSERT_EQ(n, 30);
  // King (2) first, then rook (4), bishop (6: none), golds, silvers, knights, lances, pawns.
  EXPECT_EQ(Usi(moves, 5), (std::vector<std::string>{"5i6h", "5i5h", "5i4h", "2h3h", "2h4h"}));
  EXPECT_EQ(MoveToUsi(moves[29]), "1g1f");
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(moves[k].nari, 0);
    EXPECT_TRUE(Uty_IsBanIn(moves[k].from));
    EXPECT_EQ(moves[k].capType, 0);
  }
  EXPECT_EQ(b.MoveAllGenerater(moves, 1), 30);
}

TEST(MoveGen, PromotionChoicesComeInTheGeneratorsOrder) {
  // Lower silver 0x45 -> 0x34, lower pawn 0x47 -> 0x37, lower pawn 0x39 -> 0x29.
  auto b = BoardFromSquares({{0x45, 0x04}, {0x47, 0x01}, {0x39, 0x01}, {0xA5, 0x08}, {0x21, 0x28}});
  int silver = b->BanGetIndex(0x45), pawn = b->BanGetIndex(0x47), last = b->BanGetIndex(0x39);
  auto s1 = MovesOf(b.get(), 0, silver, 1);
  auto s2 = MovesOf(b.get(), 0, silver, 2);
  // The silver starts on row 4, inside the promotion zone, so even its backward steps to row 5
  // (5c6d, 5c4d) have a promoting twin.
  EXPECT_EQ(s1, (std::vector<std::string>{"5c4b", "5c4b+", "5c5b", "5c5b+", "5c6b", "5c6b+", "5c6d", "5c6d+",
                                           "5c4d", "5c4d+"}));
  EXPECT_EQ(s2, (std::vector<std::string>{"5c4b+", "5c4b", "5c5b+", "5c5b", "5c6b+", "5c6b", "5c6d+", "5c6d",
                                           "5c4d+", "5c4d"}));
  EXPECT_EQ(MovesOf(b.get(), 0, pawn, 1), (std::vector<std::string>{"3c3b", "3c3b+"}));
  EXPECT_EQ(MovesOf(b.get(), 0, pawn, 2), (std::vector<std::string>{"3c3b+"}));
  EXPECT_EQ(MovesOf(b.get(), 0, last, 1), (std::vector<std::string>{"1b1a+"}));
  EXPECT_EQ(MovesOf(b.get(), 0, last, 2), (std::vector<std::string>{"1b1a+"}));
}

// From 0x76 the knight lands on 0x95 or 0x97, where an unpromoted one could never move again, so
// no plain twin is listed.
TEST(MoveGen, UpperKnightOnRowNineMustPromote) {
  auto b = BoardFromSquares({{0x76, 0x23}, {0xA1, 0x08}, {0x21, 0x28}});
  EXPECT_EQ(MovesOf(b.get(), 1, b->BanGetIndex(0x76), 1), (std::vector<std::string>{"4f3h+", "4f5h+"}));
}

TEST(MoveGen, DropsUseTheFirstPieceOfAKindOnce) {
  auto b = BoardFromSfen("4k4/9/9/9/9/9/9/9/4K4 b 2P 1");
  MOVE_TE moves[MOVE_LIST_MAX];
  int n = b->MoveAllGenerater(moves, 0);
  int drops = 0;
  for (int k = 0; k < n; ++k) {
    if (Uty_IsBanIn(moves[k].from)) continue;
    ++drops;
    EXPECT_EQ(moves[k].index, 23);
    EXPECT_EQ(moves[k].from, 0xD1);
  }
  // The drop on 5b is among them although it gives check, since the king can take the pawn.
  // Listing both pawns would give 142 drops.
  EXPECT_EQ(drops, 79 - 8);  // every empty square but the eight on the last rank
}

// Moves that leave a king en prise are generated, so a king can be captured into a hand: the
// upper side then drops the lower king like any piece, once per empty square.
TEST(MoveGen, AKingInHandIsDroppedLikeAnyPiece) {
  auto b = BoardFromSquares({{0x55, 0x27}, {0xA5, 0x08}, {0x21, 0x28}});
  MOVE_TE take = g_ZeroMove;
  b->SetMoveTe(&take, b->BanGetIndex(0x55), 0xA5, 0);
  ASSERT_EQ(b->Move(take, 0), 1);
  // Index 2 is the lower king, and 0xF8 is the upper hand's place for piece type 8.
  ASSERT_EQ(b->komaPos[2], 0xF8);
  MOVE_TE moves[MOVE_LIST_MAX];
  int n = b->MoveAllGenerater(moves, 1);
  std::vector<int> squares;
  for (int k = 0; k < n; ++k)
    if (moves[k].from == 0xF8) squares.push_back(moves[k].to);
  EXPECT_EQ(squares.size(), 79u);
  // The set removes duplicates, so the same size again proves that no square is listed twice.
  EXPECT_EQ(std::set<int>(squares.begin(), squares.end()).size(), 79u);
}

TEST(MoveGen, StoneStopsABishopAndMayBeCaptured) {
  for (int bishop : {0x06, 0x26}) {
    auto b = BoardFromSquares({{0x99, bishop}, {0x66, ISHI}, {0xA1, 0x08}, {0x21, 0x28}});
    unsigned char dest[32];
    int n = b->MoveGenerater(bishop, 0x99, dest);
    std::vector<int> got(dest, dest + n);
    // The ray ends on the stone at 0x66 and does not go on to 0x55; 0xA8 is the bishop's one step
    // the other way.
    EXPECT_EQ(got, (std::vector<int>{0x88, 0x77, 0x66, 0xA8})) << bishop;
    MOVE_TE take = g_ZeroMove;
    b->SetMoveTe(&take, b->BanGetIndex(0x99), 0x66, 0);
    EXPECT_EQ(take.capType, ISHI);
    EXPECT_EQ(take.capIndex, STONE_INDEX);
  }
}

TEST(MoveGen, GeometryHelpers) {
  EXPECT_EQ(SyoBan::GetAddDir(0x95, 0x35), -16);
  // Row and column signs are taken apart: upwards gives -16 and rightwards adds 1, so the result
  // is -15 although the squares share no line.
  EXPECT_EQ(SyoBan::GetAddDir(0x95, 0x37), -15);
  EXPECT_EQ(SyoBan::GetAddDir(0x55, 0x55), 0);
  EXPECT_EQ(SyoBan::GetAddDir(0x21, 0xA9), 17);
  EXPECT_EQ(SyoBan::IsNear(0x55, 0x77, 2), 1);
  EXPECT_EQ(SyoBan::IsNear(0x55, 0x78, 2), 0);
  EXPECT_EQ(SyoBan::IsNearX(0x55, 0x95, 0), 1);
  EXPECT_EQ(SyoBan::IsNearY(0x55, 0x95, 3), 0);
  EXPECT_EQ(SyoBan::IsNear(0x55, 0x55, -1), 0);
  EXPECT_EQ(SyoBan::IsEnemyArea(0, 0x49, 0), 1);
  EXPECT_EQ(SyoBan::IsEnemyArea(0, 0x51, 0), 0);
  // The last argument widens the zone: row 5 is outside for player 0, but inside with 1.
  EXPECT_EQ(SyoBan::IsEnemyArea(0, 0x59, 1), 1);
  EXPECT_EQ(SyoBan::IsEnemyArea(1, 0x81, 0), 1);
  EXPECT_EQ(SyoBan::IsEnemyArea(1, 0x79, 0), 0);
  EXPECT_EQ(SyoBan::IsEnemyArea(1, 0x71, 1), 1);
  EXPECT_EQ(SyoBan::IsEnemyArea(2, 0x21, 1), 0);
}
