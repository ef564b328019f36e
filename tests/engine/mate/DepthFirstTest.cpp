// The depth-first solver's levels, the replay of a stored mate, and the escape generator's
// rule for a double check.

#include "MateFixture.h"

namespace {

int LevelOf(int plies) { return 4 + (plies - 3) / 2; }  // 3 -> 4, ..., 9 -> 7

const char* const kMateInThree = "k2G5/9/K8/9/N8/9/9/9/9 b 2r2b3g4s3n4l18p 1";
const char* const kNeedsTheInterposedGold = "8k/9/6N2/6N2/7N1/9/9/9/9 b Lg 1";

// Shared problems listed shorter than any mate under full rules: the file's lengths come from a
// checker that evidently counts some interpositions (drops between checker and king) as no move,
// and here every legal reply counts. The brute-force prover, over every legal reply, confirms that
// no mate of the listed length exists, so these need the level of two plies more.
const char* const kDeeper[] = {
    "4+R4/l1+P2pG2/5k1p1/p2p1lp2/1ps2P1P1/PP1PP1P2/2pGBSN2/1s1G1K2s/L6R1 b 2NL3Pbgn 3",
    "7nl/7k1/6ppp/9/9/9/9/9/5R3 b Sr2b4g3s3n3l15p 1",
    "l6nl/3+R1pk2/3p3gp/p1p3p2/1p1nsN3/2P3P1P/PP1P1S3/1SG2GK2/LN6L b BGPrbs4p 1",
};

TEST_F(MateFixture, LevelFourFindsAMateInThreeButNotAMateInFive) {
  int attacker = LayOut(kMateInThree);
  hash->Hash_TumeTblClear();
  ASSERT_EQ(board->Tume_Resolve(attacker, 4), 1);
  MOVE_TE first;
  GetBestTumeMove(&first, 0);
  EXPECT_NE(first.to, 0);

  // Mate in 5 (shared problem): undecided at depth 3, found at depth 5.
  attacker = LayOut("ln5kl/3+BR4/6pg1/p2G3p1/3PppP1p/PP7/2BGP1N1P/6K2/LN6L b G4SN4Pr2p 1");
  hash->Hash_TumeTblClear();
  EXPECT_EQ(board->Tume_Resolve(attacker, 4), 3);
  hash->Hash_TumeTblClear();
  EXPECT_EQ(board->Tume_Resolve(attacker, 5), 1);
}

TEST_F(MateFixture, ProofNumberLevelsStopAtTheirBudgetsAndLevelEightSearchesNothing) {
  // A mate in 9 that needs about 3800 nodes: level 3 (3000) stops undecided, level 2 (20000)
  // proves it.
  const int attacker = LayOut("ln7/1k2s4/1pp6/p8/9/3L5/9/9/9 b RBGNrb3g3s2n2l15p 1");
  hash->Hash_TumeTblClear();
  EXPECT_EQ(board->Tume_Resolve(attacker, 3), 3);
  EXPECT_EQ(board->tumeNodeCount, 3000);
  hash->Hash_TumeTblClear();
  EXPECT_EQ(board->Tume_Resolve(attacker, 2), 1);
  EXPECT_LT(board->tumeNodeCount, 20000);
  // A king in the open against a full hand: neither budget settles it.
  const int open = LayOut("4k4/9/9/9/9/9/9/9/4K4 b RBGSNLP 1");
  for (int level : {2, 3}) {
    hash->Hash_TumeTblClear();
    EXPECT_EQ(board->Tume_Resolve(open, level), 3);
    EXPECT_EQ(board->tumeNodeCount, level == 2 ? 20000 : 3000);
  }
  LayOut("ln7/1k2s4/1pp6/p8/9/3L5/9/9/9 b RBGNrb3g3s2n2l15p 1");

  const BoardPrint before = BoardPrint::Of(*board, *hash);
  for (int level : {8, -1, 100}) {
    EXPECT_EQ(board->Tume_Resolve(attacker, level), 0);
    EXPECT_EQ(board->tumeNodeCount, 0);
  }
  EXPECT_TRUE(BoardPrint::Of(*board, *hash) == before);
}

TEST_F(MateFixture, RowZeroHoldsTheMateOfThisSolveAlsoAfterATableHit) {
  const int attacker = LayOut("4k4/9/4P4/9/9/9/9/9/4K4 b G 1");
  hash->Hash_TumeTblClear();
  ASSERT_EQ(board->Tume_Resolve(attacker, 4), 1);
  // A stale line of another position in the table's rows must not survive the next solve.
  MOVE_TE stale = g_ZeroMove;
  stale.from = 0x97;
  stale.to = 0x87;
  stale.index = 20;
  SetBestTumeMove(&stale, 0);
  ASSERT_EQ(board->Tume_Resolve(attacker, 4), 1);
  EXPECT_EQ(board->tumeNodeCount, 1);  // answered from the table
  MOVE_TE first;
  GetBestTumeMove(&first, 0);
  EXPECT_EQ(MoveToUsi(first), "G*5b");
}

// The depth-first levels give the listed mate at the level of that length; a nomate_within_N
// row is never proved at the level of N plies.
TEST_F(MateFixture, SharedProblemsAtTheLevelOfTheirLength) {
  const std::vector<MateProblem> rows = ReadMateProblems();
  if (rows.empty()) GTEST_SKIP() << "no shared mate problems";
  for (const MateProblem& p : rows) {
    if (p.length < 3 || p.length > 9) continue;
    SCOPED_TRACE(p.source + " " + p.sfen);
    const int attacker = LayOut(p.sfen);
    hash->Hash_TumeTblClear();
    const int level = LevelOf(p.length);
    if (p.mate) {
      if (p.length > 3) {
        EXPECT_NE(board->Tume_Resolve(attacker, level - 1), 1) << "shorter than listed";
        hash->Hash_TumeTblClear();
      }
      const int r = board->Tume_Resolve(attacker, level);
      bool deeper = false;
      for (const char* d : kDeeper) deeper = deeper || p.sfen == d;
      if (deeper) {
        EXPECT_FALSE(MatesWithin(board.get(), attacker, p.length));
        EXPECT_EQ(r, 3);
        hash->Hash_TumeTblClear();
        EXPECT_EQ(board->Tume_Resolve(attacker, level + 1), 1);
      } else {
        EXPECT_EQ(r, 1);
      }
    } else {
      EXPECT_NE(board->Tume_Resolve(attacker, level), 1);
    }
  }
}

// The defender's only real defence is a gold dropped next to its king; the mate needs that
// gold. Taking it with the piece going back to the defender cannot mate, and within a depth
// limit that attempt is only undecided, not refuted: the ordinary capture must still be tried.
TEST_F(MateFixture, TakingAnInterposedPieceIsTriedAgainAsAnOrdinaryCapture) {
  const int attacker = LayOut(kNeedsTheInterposedGold);
  hash->Hash_TumeTblClear();
  EXPECT_EQ(board->Tume_Resolve(attacker, 5), 1);
  const MATE_RESULT r = SolveMate(board.get(), attacker, [] {
    MATE_OPTIONS o;
    o.level = 5;
    return o;
  }());
  ASSERT_EQ(r.verdict, MATE_FOUND);
  const auto line = UsiLine(r.line);
  EXPECT_EQ(line.size(), 5u);
  EXPECT_EQ(line[1], "G*1b");
  EXPECT_EQ(line.back(), "G*2b");
  EXPECT_EQ(CheckMatingLine(board.get(), attacker, line, 3), "");
}

TEST_F(MateFixture, AReplayFollowsTheStoredMateAndATakableKingIsAlwaysMate) {
  int attacker = LayOut(kMateInThree);
  hash->Hash_TumeTblClear();
  EXPECT_EQ(board->Tumero_CheckLight(attacker, 3), 0);  // empty slot, nothing stored
  EXPECT_EQ(board->Tumero_Check(attacker, 3), 3);
  EXPECT_EQ(board->s_TumeroHashWork[3], hash->Hash_Get(attacker));
  const BoardPrint before = BoardPrint::Of(*board, *hash);
  EXPECT_EQ(board->Tumero_CheckLight(attacker, 3), 1);
  EXPECT_TRUE(BoardPrint::Of(*board, *hash) == before);
  EXPECT_EQ(board->Tumero_Check(attacker, 32), -1);
  EXPECT_EQ(board->Tumero_CheckLight(attacker, -1), 0);

  attacker = LayOut("4k4/9/4R4/9/9/9/9/9/9 b r2b4g4s4n4l18p 1");
  EXPECT_EQ(board->Tumero_CheckLight(attacker, 5), 1);
}

// Two checkers of which one steps: neither interposition nor capture can end both checks,
// so only king moves are listed, and they are exactly the legal escapes.
TEST_F(MateFixture, ADoubleCheckWithASteppingCheckerLeavesOnlyKingMoves) {
  LayOut("4k4/3g5/3s1N3/9/4R4/9/9/9/9 w GS 1");
  board->SetAttacker(0);
  const int n = board->MoveEscapeGenerater(board->tumeMoveWork[0], board->tumePnWork[0],
                                           board->tumeDnWork[0], 1);
  MOVE_TE legal[MOVE_LIST_MAX];
  const int m = LegalMoveAll(board.get(), legal, 1, PERFT_EXACT_RULES);
  ASSERT_GT(m, 0);
  EXPECT_EQ(n, m);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(board->tumeMoveWork[0][i].index, board->ouIndex[1]);
    bool listed = false;
    for (int j = 0; j < m; ++j) listed = listed || legal[j].to == board->tumeMoveWork[0][i].to;
    EXPECT_TRUE(listed) << MoveToUsi(board->tumeMoveWork[0][i]);
  }
}

// Drops onto one square count once, and only where the defender covers the square at least
// as well as the attacker; when only such drops remain, the first of each square counts.
TEST_F(MateFixture, DropsOntoOneSquareAreOneInterposition) {
  LayOut("4k4/9/9/9/4R4/9/9/9/9 w GS 1");
  board->SetAttacker(0);
  const int covered = 0x35;  // 5b: next to the king
  const int bare = 0x55;     // 5d: nobody of the defender's covers it
  ASSERT_GT(board->kikiNum[1][covered], 0);
  ASSERT_EQ(board->kikiNum[1][bare], 0);
  MOVE_TE moves[4] = {};
  auto drop = [&](int k, int to) {
    moves[k].from = 0xF5;  // a hand code
    moves[k].to = static_cast<unsigned char>(to);
  };
  drop(0, covered);
  drop(1, covered);
  drop(2, bare);
  moves[3].from = 0x25;  // the king's step
  moves[3].to = 0x24;
  const int proofs[4] = {3, 4, 7, 2};
  EXPECT_EQ(board->PnSum(moves, proofs, 4), 3 + 2);
  EXPECT_EQ(board->PnSum(moves + 2, proofs + 2, 1), 7);  // only a bare drop: counted after all
}

}  // namespace
