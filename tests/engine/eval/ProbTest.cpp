// Feature bits of a move and the depth it costs.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/eval/EvalTables.h"
#include "engine/eval/EvalTestUtil.h"

namespace {

constexpr uint32_t Bit(int n) { return 1u << n; }

TEST(Prob, CostTable) {
  EXPECT_FLOAT_EQ(g_log2[50], 1.0f);
  EXPECT_FLOAT_EQ(g_log2[25], 2.0f);
  EXPECT_FLOAT_EQ(g_log2[0], 7.0f);
  EXPECT_GT(g_log2[100], 0.0f);
  EXPECT_LT(g_log2[100], 0.00001f);
  for (int p = 1; p < 100; ++p) EXPECT_NEAR(g_log2[p], -std::log2(p / 100.0), 1e-6) << p;
}

TEST(Prob, CostOfAMoveByItsFeatures) {
  SyoThink think;
  auto move = [](int type, int cap) {
    MOVE_TE m{};
    m.from = 0x77;
    m.to = 0x67;
    m.type = static_cast<unsigned char>(type);
    m.capType = static_cast<unsigned char>(cap);
    return m;
  };
  struct {
    const char* name;
    uint32_t flags;
    MOVE_TE move;
    int percent;
    float approx;
  } cases[] = {
      {"safe recapture of a rook", Bit(12) | Bit(5) | Bit(13), move(0x04, 0x27), 86, 0.218f},
      {"unsafe recapture of a pawn", Bit(5) | Bit(13), move(0x04, 0x21), 70, 0.515f},
      {"quiet move far from both kings", Bit(14), move(0x04, 0), 48, 1.059f},
      {"safe quiet check", Bit(12) | Bit(15), move(0x04, 0), 75, 0.415f},
      {"the null move", 0, g_NullMove, 50, 1.0f},
      {"safe capture of a silver", Bit(12) | Bit(5), move(0x01, 0x24), 59, 0.761f},
      {"safe promotion of a bishop", Bit(12) | Bit(10), move(0x06, 0), 59, 0.761f},
      {"safe escape of a rook", Bit(12) | Bit(8), move(0x07, 0), 63, 0.667f},
      {"attacking a rook safely", Bit(12) | Bit(20), move(0x05, 0), 60, 0.737f},
      {"pawn drop in the rook's file", Bit(21) | Bit(11), move(0x01, 0), 70, 0.515f},
      {"defending, uncovering, far", Bit(9) | Bit(19) | Bit(14), move(0x05, 0), 58, 0.786f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(think.Prob_GetValue(c.flags, c.move, 17), g_log2[c.percent]);
    EXPECT_NEAR(think.Prob_GetValue(c.flags, c.move), c.approx, 0.001f);
  }
  EXPECT_EQ(think.Prob_GetFlag(g_NullMove, 0x55, 1), 0u);
}

struct FlagCase {
  const char* name;
  const char* sfen;
  const char* move;
  int prevTo;
  int withAttacks;
  uint32_t bits;
};

TEST(Prob, FeatureBitsOnSmallPositions) {
  // White king on 9一 and black king on 1九 stay far from the action unless a case says so.
  const FlagCase cases[] = {
      // The rook (code 7) takes the silver that has just come to 5五: a capture (5) on the
      // previous destination (13), nothing of white's attacks 5五 (12).
      {"recapture", "k8/9/9/9/4s4/9/9/4R4/8K b - 1", "5h5e", Sq(5, 5), 1,
       7 | Bit(5) | Bit(12) | Bit(13)},
      // The gold (5) on 5七 runs from the lance that has just come to 5三: its origin is
      // attacked (8), by the previous mover (13), and 6七 is not attacked (12).
      {"escape from the previous mover", "k8/9/4l4/9/9/9/4G4/9/8K b - 1", "5g6g", Sq(5, 3), 0,
       5 | Bit(8) | Bit(12) | Bit(13)},
      // A pawn drop (1, 11) on 5五, attacked by the bishop on 2二 and defended by the rook: a
      // dropped piece needs one defender and a lower kind than the first attacker (12). The
      // rook's file, but the square ahead is empty and the pawn cannot promote from 5五.
      {"safe destination", "k8/7b1/9/9/9/9/9/4R4/8K b P 1", "P*5e", 0, 0, 1 | Bit(11) | Bit(12)},
      // A gold (5) dropped (11) on 5三, two squares from the white king on 5一 (17), attacked
      // by nothing (12); from there it attacks only empty squares.
      {"drop near the enemy king", "4k4/9/9/9/9/9/9/9/8K b G 1", "G*5c", 0, 1,
       5 | Bit(11) | Bit(12) | Bit(17)},
      // A pawn dropped (1, 11) in front of the rook's file against the white pawn on 5三: the
      // square ahead is taken (21). White's pawn attacks 5四 and is no higher, so not safe.
      {"pawn drop in a rook's file", "k8/9/4p4/9/9/9/9/4R4/8K b P 1", "P*5d", 0, 0,
       1 | Bit(11) | Bit(21)},
      // A pawn dropped (1, 11) under the white gold on 5三, which attacks 5四 while black does
      // not defend it (22).
      {"pawn drop under a gold", "k8/9/4g4/9/9/9/9/9/8K b P 1", "P*5d", 0, 0,
       1 | Bit(11) | Bit(22)},
      // The same with the attacks: the pawn attacks the gold, which nothing defends (6).
      {"pawn drop attacking a loose gold", "k8/9/4g4/9/9/9/9/9/8K b P 1", "P*5d", 0, 1,
       1 | Bit(11) | Bit(22) | Bit(6)},
      // The lance on 5九 stands behind the silver on 5八 (19); the silver (4) steps to 4七,
      // which nothing attacks (12), a file further from the white king's (14), and attacks the
      // white rook on 3六 (20), which nothing defends (6).
      {"uncovering a slider and attacking a rook", "k8/9/9/9/9/6r2/9/4S4/4L3K b - 1", "5h4g", 0, 1,
       4 | Bit(12) | Bit(14) | Bit(19) | Bit(20) | Bit(6)},
      // A white silver (code 0x24, bits 0-4 read 4) steps from 2七 to 2八, next to the black
      // king on 1九 (17) and attacking it (15); the king has no defender, so bit 6 too. The
      // black king attacks 2八, so the square is not safe.
      {"check", "9/9/9/9/9/9/7s1/9/k7K w - 1", "2g2h", 0, 1, 4 | Bit(15) | Bit(17) | Bit(6)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int side = 0;
    auto think = ThinkFromSfen(c.sfen, &side);
    MOVE_TE m = UsiMove(think.get(), c.move, side);
    EXPECT_EQ(think->Prob_GetFlag(m, c.prevTo, c.withAttacks), c.bits)
        << std::hex << think->Prob_GetFlag(m, c.prevTo, c.withAttacks);
  }
}

}  // namespace
