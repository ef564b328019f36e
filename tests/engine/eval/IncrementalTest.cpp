// The evaluation kept in step by makes and unmakes against the same terms computed from scratch,
// and the evaluation of a position against that of its mirror image.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "engine/board/Perft.h"
#include "engine/eval/EvalTables.h"
#include "engine/eval/EvalTestUtil.h"

namespace {

struct Terms {
  int koma[2], low[2], high[2], safe[2], first[2], kingNow[2];

  explicit Terms(const SyoThink& t) {
    for (int p = 0; p < 2; ++p) {
      koma[p] = t.komaValue[p];
      low[p] = t.tableValueLow[p];
      high[p] = t.tableValueHigh[p];
      safe[p] = t.safeValue[p];
      first[p] = t.firstValue[p];
      kingNow[p] = t.ouPosNow[p];
    }
  }
};

int KingSquare(const SyoBan& b, int player) { return b.komaPos[b.ouIndex[player]]; }

// Whether a piece of `code` going from `from` to `to` came near the king on k: a rook by file or
// rank, a lance by the file it lands in, anything else within two squares.
bool CameNear(int code, int from, int to, int k) {
  switch (code & 0x0F) {
    case HI:
      return SyoBan::IsNearX(k, from, 1) || SyoBan::IsNearX(k, to, 1) ||
             SyoBan::IsNearY(k, from, 1) || SyoBan::IsNearY(k, to, 1);
    case KYO: return SyoBan::IsNearX(k, to, 1);
    default: return SyoBan::IsNear(k, from, 2) || SyoBan::IsNear(k, to, 2);
  }
}

// The terms after a move, worked out on a fresh copy of the position: material and the
// silver-to-rook sums wholly from scratch, the pawn/lance/knight sums against the root kings,
// each king's safety only when the move came near it, the opening shape only after a pawn,
// rook or king move or a pawn capture (and nothing from phase 30 on).
struct Reference {
  unsigned char root[2];
  int safe[2];
  int first[2];

  void After(const SyoThink& t, const MOVE_TE& m, SyoThink* fresh) {
    fresh->Copy(t);
    fresh->KikiCreate();
    fresh->progressLevel = t.progressLevel;
    if (m.from == NULL_POS) {
      if (t.progressLevel >= 30) first[0] = first[1] = 0;
      return;
    }
    const int after = m.nari ? (m.type | NARI_BIT) : m.type;
    for (int i = 1; i <= 2; ++i) {
      const int k = fresh->komaPos[i];
      if (!Uty_IsBanIn(k)) continue;
      if (CameNear(after, m.from, m.to, k) || (m.capType && CameNear(m.capType, m.to, m.to, k)))
        safe[(fresh->komaType[i] >> 5) & 1] = fresh->Safe_Calc(k, (fresh->komaType[i] >> 5) & 1);
    }
    if (t.progressLevel >= 30) {
      first[0] = first[1] = 0;
    } else if ((m.type & 0x0F) == FU || (m.type & 0x0F) == HI || (m.type & 0x0F) == OU ||
               (m.capType & 0x0F) == FU) {
      fresh->First_Reset();
      first[0] = fresh->firstValue[0];
      first[1] = fresh->firstValue[1];
    }
  }

  void Check(const SyoThink& t, SyoThink* fresh, const std::string& where) const {
    SCOPED_TRACE(where);
    fresh->KomaValue_Reset();
    fresh->TableValue_ReCalc(KingSquare(*fresh, 0), KingSquare(*fresh, 1));
    fresh->ouPosRoot[0] = root[0];
    fresh->ouPosRoot[1] = root[1];
    fresh->tableValueLow[0] = fresh->tableValueLow[1] = 0;
    for (int i = 15; i <= 40; ++i) fresh->TableValue_Add(fresh->komaType[i], fresh->komaPos[i]);
    for (int p = 0; p < 2; ++p) {
      EXPECT_EQ(t.komaValue[p], fresh->komaValue[p]) << "material of " << p;
      EXPECT_EQ(t.ouPosNow[p], KingSquare(t, p)) << "king square of " << p;
      EXPECT_EQ(t.tableValueHigh[p], fresh->tableValueHigh[p]) << "high sum of " << p;
      EXPECT_EQ(t.tableValueLow[p], fresh->tableValueLow[p]) << "low sum of " << p;
      EXPECT_EQ(t.safeValue[p], safe[p]) << "safety of " << p;
      EXPECT_EQ(t.firstValue[p], first[p]) << "opening shape of " << p;
    }
  }
};

void ExpectSame(const Terms& now, const Terms& before, bool withShape, const std::string& where) {
  SCOPED_TRACE(where);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(now.koma[p], before.koma[p]);
    EXPECT_EQ(now.low[p], before.low[p]);
    EXPECT_EQ(now.high[p], before.high[p]);
    EXPECT_EQ(now.safe[p], before.safe[p]);
    EXPECT_EQ(now.kingNow[p], before.kingNow[p]);
    if (withShape) {
      EXPECT_EQ(now.first[p], before.first[p]);
    }
  }
}

struct WalkCounts {
  int drops = 0, promotions = 0, promotedCaptured = 0, kingMoves = 0, nullMoves = 0;
};

// Random walks of up to sixteen moves (legal moves, now and then a pass) from the position,
// checked against the reference after every make and against the saved terms after every
// unmake.
WalkCounts Walk(const std::string& sfen, int walks, unsigned seed, int* level) {
  WalkCounts counts;
  int side = 0;
  auto think = ThinkFromSfen(sfen, &side);
  Evaluate(think.get());
  *level = think->progressLevel;
  auto fresh = std::make_unique<SyoThink>();
  std::mt19937 rng(seed);
  std::vector<MOVE_TE> lists(SyoThink::SAFE_STACK_MAX * MOVE_LIST_MAX);
  const Terms root(*think);
  for (int w = 0; w < walks && !testing::Test::HasFailure(); ++w) {
    Reference ref{{think->ouPosRoot[0], think->ouPosRoot[1]},
                  {think->safeValue[0], think->safeValue[1]},
                  {think->firstValue[0], think->firstValue[1]}};
    std::vector<MOVE_TE> path;
    std::vector<Terms> saved;
    std::vector<Reference> savedRef;
    const int depth = 1 + static_cast<int>(rng() % SyoThink::SAFE_STACK_MAX);
    int player = side;
    for (int d = 0; d < depth; ++d) {
      MOVE_TE* list = &lists[d * MOVE_LIST_MAX];
      int n = LegalMoveAll(think.get(), list, player, PERFT_EXACT_RULES);
      // After a pass out of check the king could be taken; the search stops there, and so do
      // these walks.
      n = static_cast<int>(
          std::remove_if(list, list + n,
                         [](const MOVE_TE& m) { return (m.capType & 0x0F) == OU; }) -
          list);
      MOVE_TE m = g_NullMove;
      if (n > 0 && rng() % 8 != 0) m = list[rng() % n];
      if (m.from == NULL_POS)
        ++counts.nullMoves;
      else if (!Uty_IsBanIn(m.from))
        ++counts.drops;
      if (m.nari) ++counts.promotions;
      if (m.capType & NARI_BIT) ++counts.promotedCaptured;
      if ((m.type & 0x0F) == OU) ++counts.kingMoves;
      saved.emplace_back(*think);
      savedRef.push_back(ref);
      path.push_back(m);
      Make(think.get(), m);
      ref.After(*think, m, fresh.get());
      ref.Check(*think, fresh.get(), "walk " + std::to_string(w) + " make " + MoveToUsi(m));
      player = !player;
    }
    for (int d = static_cast<int>(path.size()) - 1; d >= 0; --d) {
      Unmake(think.get(), path[d]);
      ExpectSame(Terms(*think), saved[d], think->progressLevel < 30,
                 "walk " + std::to_string(w) + " unmake " + MoveToUsi(path[d]));
      ref = savedRef[d];
    }
    EXPECT_EQ(think->safeValueStackCount, 0);
  }
  ExpectSame(Terms(*think), root, think->progressLevel < 30, "back at the root");
  return counts;
}

TEST(Incremental, RandomWalksMatchTheTermsComputedFromScratch) {
  struct {
    const char* name;
    const char* sfen;
    bool opening;  // the phase stays below 30
  } positions[] = {
      {"even start", "startpos", true},
      {"middle game", "l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w GR5pnsg 1",
       false},
      {"promoted pieces and hands",
       "ln1g3+Rl/1ks1g4/1pp2s1p1/p2p1pp1p/9/2P1P1P2/PPSP1P2P/2G2+b3/LNK2G1NL b BSNPrp 1", false},
      {"opening with hands", "lnsgkgsnl/1r5b1/pppp1pppp/9/4p4/9/PPPP1PPPP/1B5R1/LNSGKGSNL b P 1",
       true},
  };
  WalkCounts total;
  for (const auto& p : positions) {
    SCOPED_TRACE(p.name);
    int level = 0;
    WalkCounts c = Walk(p.sfen, 120, 8 + static_cast<unsigned>(p.name[0]), &level);
    EXPECT_EQ(level < 30, p.opening) << "phase " << level;
    total.drops += c.drops;
    total.promotions += c.promotions;
    total.promotedCaptured += c.promotedCaptured;
    total.kingMoves += c.kingMoves;
    total.nullMoves += c.nullMoves;
  }
  // The walks went through every kind of move the terms treat apart.
  EXPECT_GT(total.drops, 0);
  EXPECT_GT(total.promotions, 0);
  EXPECT_GT(total.promotedCaptured, 0);
  EXPECT_GT(total.kingMoves, 0);
  EXPECT_GT(total.nullMoves, 0);
}

// Mate problems: crowded hands, kings in corners, and now and then no attacker king at all.
TEST(Incremental, RandomWalksOverMateProblems) {
  std::ifstream in(std::string(SYOUGI_SHARED_DATA) + "/mate_problems.tsv");
  if (!in) GTEST_SKIP() << "mate problems not found";
  std::string line;
  int positions = 0, kingless = 0;
  while (std::getline(in, line) && !testing::Test::HasFailure()) {
    if (line.empty() || line[0] == '#' || line.rfind("sfen", 0) == 0) continue;
    const std::string sfen = line.substr(0, line.find('\t'));
    SFEN_POSITION pos{};
    std::string error;
    if (SfenRead(sfen, &pos, &error) != 1) continue;  // positions the reader refuses
    SCOPED_TRACE(sfen);
    int level = 0;
    Walk(sfen, 8, static_cast<unsigned>(positions), &level);
    ++positions;
    auto think = ThinkFromSfen(sfen);
    if (!Uty_IsBanIn(KingSquare(*think, 0)) || !Uty_IsBanIn(KingSquare(*think, 1))) ++kingless;
  }
  EXPECT_GT(positions, 50);
  EXPECT_GT(kingless, 0);
}

TEST(Incremental, OpeningShapeAfterASilverMoveAndSafetyAfterADistantMoveAreNotRecomputed) {
  // Black's pawn on 5四 has 5三 unattacked in front of it: 100. The white silver stepping to
  // 4二 attacks 5三, which a fresh count would see; a silver move does not recompute it.
  auto shape = ThinkFromSfen("4k1s2/9/9/4P4/9/9/9/9/4K4 w - 1");
  shape->SetProgressLevel(0);
  shape->Value_Create();
  const int before = shape->firstValue[0];
  MOVE_TE silver = UsiMove(shape.get(), "3a4b", 1);
  Make(shape.get(), silver);
  EXPECT_EQ(shape->firstValue[0], before);
  auto fresh = std::make_unique<SyoThink>();
  fresh->Copy(*shape);
  fresh->KikiCreate();
  fresh->First_Value(0);
  EXPECT_NE(fresh->firstValue[0], before);
  Unmake(shape.get(), silver);
  EXPECT_EQ(shape->firstValue[0], before);

  // A white bishop lands on 1四, four files from the black king on 5九, and attacks 5八: the
  // king's safety stays as it was although a fresh count sees the new attacker.
  auto safety = ThinkFromSfen("4k4/6b2/9/9/9/9/9/9/4K4 w - 1");
  safety->SetProgressLevel(100);
  safety->Value_Create();
  const int safe0 = safety->safeValue[0];
  MOVE_TE bishop = UsiMove(safety.get(), "3b1d", 1);
  Make(safety.get(), bishop);
  EXPECT_EQ(safety->safeValue[0], safe0);
  fresh->Copy(*safety);
  fresh->KikiCreate();
  fresh->progressLevel = 100;
  EXPECT_LT(fresh->Safe_Calc(Sq(5, 9), 0), safe0);
  Unmake(safety.get(), bishop);

  // Once the phase reaches 30 any move, a silver's too, clears both opening shapes.
  auto late = ThinkFromSfen("4k1s2/9/9/4P4/9/9/9/9/4K4 w - 1");
  late->SetProgressLevel(30);
  late->Value_Create();
  ASSERT_NE(late->firstValue[0], 0);
  MOVE_TE step = UsiMove(late.get(), "3a4b", 1);
  Make(late.get(), step);
  EXPECT_EQ(late->firstValue[0], 0);
  EXPECT_EQ(late->firstValue[1], 0);
  Unmake(late.get(), step);
  EXPECT_EQ(late->firstValue[0], 0);
}

// The position turned half a circle with owners and hands swapped.
std::unique_ptr<SyoThink> Mirror(const std::string& sfen) {
  SFEN_POSITION pos{};
  std::string error;
  EXPECT_EQ(SfenRead(sfen, &pos, &error), 1) << error;
  int setup[SETUP_SIZE] = {};
  for (int k = 0; k < 81; ++k) setup[80 - k] = pos.setup[k] ? (pos.setup[k] ^ UPPER_BIT) : 0;
  for (int k = 0; k < 8; ++k) {
    setup[81 + k] = pos.setup[89 + k];
    setup[89 + k] = pos.setup[81 + k];
  }
  auto think = std::make_unique<SyoThink>();
  EXPECT_EQ(think->SetSituation(setup), 1);
  return think;
}

TEST(Incremental, AMirroredPositionScoresTheSameForTheOtherSide) {
  const char* positions[] = {
      "startpos",
      "l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w GR5pnsg 1",
      "ln1g3+Rl/1ks1g4/1pp2s1p1/p2p1pp1p/9/2P1P1P2/PPSP1P2P/2G2+b3/LNK2G1NL b BSNPrp 1",
      "lnsgkgsnl/1r5b1/pppp1pppp/9/4p4/9/PPPP1PPPP/1B5R1/LNSGKGSNL b P 1",
      "ln1gk2nl/1r1s2gb1/p1pppsppp/1p3p3/9/2P1P4/PPBP1PPPP/2S2S1R1/LN1GKG1NL b - 1",
  };
  for (const char* sfen : positions) {
    SCOPED_TRACE(sfen);
    auto think = ThinkFromSfen(sfen);
    auto mirror = Mirror(sfen);
    for (int i = 1; i <= 40; ++i) ASSERT_NE(think->komaPos[i], KOMA_POS_NONE) << "piece " << i;
    Evaluate(think.get());
    Evaluate(mirror.get());
    EXPECT_EQ(think->progressLevel, mirror->progressLevel);
    for (int side = 0; side < 2; ++side) {
      const int v = think->NodeValue(side, 0, 0);
      EXPECT_EQ(v, -mirror->NodeValue(1 - side, 0, 0)) << "side " << side;
    }
    EXPECT_EQ(think->safeValue[0], mirror->safeValue[1]);
    EXPECT_EQ(think->safeValue[1], mirror->safeValue[0]);
  }
}

}  // namespace
