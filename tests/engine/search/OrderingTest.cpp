#include <gtest/gtest.h>

#include <string>

#include "../eval/EvalTestUtil.h"

namespace {

// Middle games with pieces in both hands, either side to move.
const char* const kPositions[] = {
    "l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w GR5pnsg 1",
    "l7l/3s5/prnp2kp1/2p1Gppnp/1P7/PnPP1P3/3BP2PP/1S1G5/LN1K1G1+rL b SBG3ps 91",
    "8l/1l+R2P3/p2pBG1pp/kps1p4/Nn1P2G2/P1P1P2PP/1PS6/1KSG3+r1/LN2+p3L w Sbgn3p 124",
};

// A stone set by the upper side on `sq`.
void SetStone(SyoThink* t, int sq) {
  t->GoDaiAdd(STONE_INDEX, 1);
  MOVE_TE stone = g_ZeroMove;
  stone.from = STONE_SUPPLY_UPPER;
  stone.to = static_cast<unsigned char>(sq);
  stone.index = STONE_INDEX;
  stone.type = 0x29;
  ASSERT_EQ(t->Move(stone, 0), 1);
  t->KikiStackClear();
}

// Every drop of every kind on every empty square, for both sides: what the drop sight holds for
// the square is what CheckKiki says of that drop, capped the same way. The sight looks from the
// pieces back to the squares, so a move table that is not the mirror of the other side's, or a
// line that stops differently one way than the other, shows here.
void ExpectSightMatchesCheckKiki(SyoThink* t, const std::string& where) {
  for (int player = 0; player <= 1; ++player) {
    const int enemy = !player;
    const int king = t->komaPos[t->ouIndex[enemy] & 0x3F];
    // A marked square of each kind: the enemy king and one of the enemy's pieces.
    int target = 0;
    for (int i = 3; i <= 40 && !target; ++i)
      if (Uty_IsBanIn(t->komaPos[i]) && ((t->komaType[i] >> 5) & 1) == enemy)
        target = t->komaPos[i];
    const unsigned char squares[2] = {static_cast<unsigned char>(target),
                                      static_cast<unsigned char>(king)};
    for (int kind = FU; kind <= HI; ++kind) {
      const int code = kind | (player ? UPPER_BIT : 0);
      DROP_SIGHT sight;
      t->DropSight(code, enemy, squares, &sight);
      int checked = 0, bearing = 0;
      for (int q = 0x21; q <= 0xA9; ++q) {
        if (!Uty_IsBanIn(q) || t->ban[q] != 0) continue;
        MOVE_TE m = g_ZeroMove;
        m.from = static_cast<unsigned char>(0xD0 | (code & 0x2F));
        m.to = static_cast<unsigned char>(q);
        m.type = static_cast<unsigned char>(code);
        uint32_t flags = 0;
        const int kiki = t->CheckKiki(m, enemy, &flags, squares);
        const int low = sight.low[q] > 255 ? 255 : sight.low[q];
        const int high = sight.high[q] > 255 ? 255 : sight.high[q];
        EXPECT_EQ(high * 256 + low, kiki) << where << " code " << code << " on " << q;
        EXPECT_EQ(sight.flags[q], flags) << where << " code " << code << " on " << q;
        ++checked;
        if (flags) ++bearing;
      }
      EXPECT_GT(checked, 0) << where;
      EXPECT_GT(bearing, 0) << where << " code " << code;
    }
  }
}

TEST(Ordering, DropSightIsCheckKikiOfEveryDrop) {
  for (const char* sfen : kPositions) {
    auto t = ThinkFromSfen(sfen);
    ExpectSightMatchesCheckKiki(t.get(), sfen);
  }
}

TEST(Ordering, DropSightStopsAtAStoneAsCheckKikiDoes) {
  auto t = ThinkFromSfen("4k4/9/9/9/9/9/9/1B5R1/4K4 b GSNLPrbgsnlp 1");
  SetStone(t.get(), Sq(5, 5));  // on the bishop's long diagonal, between it and the king's file
  ExpectSightMatchesCheckKiki(t.get(), "stone on 5e");
}

}  // namespace
