// The proof-number mate search: its numbers, its rule cases, and the shared problems solved
// and checked by replay.

#include "MateFixture.h"
#include "engine/record/KifuGame.h"

namespace {

constexpr int kInf = SyoThink::TUME_INF;

TEST(TumeNumbers, FiniteSumsStopBelowInfinityAndOnlyAnInfiniteTermMakesInfinity) {
  const int many[3] = {9000, 9000, 9000};
  EXPECT_EQ(SyoThink::PDnSum(many, 3), kInf - 1);
  const int withInf[3] = {1, kInf, 2};
  EXPECT_EQ(SyoThink::PDnSum(withInf, 3), kInf);
  const int none[1] = {0};
  EXPECT_EQ(SyoThink::PDnSum(none, 0), 0);
  EXPECT_EQ(SyoThink::PDnMin(none, 0), kInf);
  const int mixed[3] = {7, 3, 5};
  EXPECT_EQ(SyoThink::PDnMin(mixed, 3), 3);
}

// A defender node whose escapes are each costly but finite: the sum of their proofs must not
// read as infinite (that would record a false "no mate"), and the attacker-side children of
// such sums must stay selectable.
TEST_F(MateFixture, ADefenderWithManyCostlyEscapesStaysUndecidedAndSelectable) {
  LayOut("4k4/9/4P4/9/9/9/9/9/4K4 b G 1");
  board->SetAttacker(0);
  MOVE_TE moves[3] = {};
  for (int i = 0; i < 3; ++i) moves[i].from = moves[i].to = static_cast<unsigned char>(0x33 + i);
  const int proofs[3] = {6000, 6000, 6000};
  EXPECT_EQ(board->PnSum(moves, proofs, 3), kInf - 1);
  const int pending[1] = {0};
  EXPECT_EQ(board->_PnSum(moves, proofs, 3, pending, 1), kInf - 1);

  // Each child an attacker node whose disproof sum got large: still finite, so one is chosen.
  const int childDisproofs[2] = {kInf - 1, kInf - 1};
  const int childProofs[2] = {3, 2};
  EXPECT_EQ(SyoThink::SelectChild(childDisproofs, childProofs, 2, 1, moves, pending, 0), 1);
  const int settled[2] = {kInf, kInf};
  EXPECT_EQ(SyoThink::SelectChild(settled, childProofs, 2, 1, moves, pending, 0), -1);
}

TEST(TumeNumbers, SelectChildTakesTheSmallestFirstNumberWithFloorAndTieBreaks) {
  const int first[4] = {5, 2, 2, 9};
  const int second[4] = {1, 7, 4, 0};
  EXPECT_EQ(SyoThink::SelectChild(first, second, 4, 1, nullptr, nullptr, 0), 2);
  // Below the floor every number counts as the floor: the second number decides.
  EXPECT_EQ(SyoThink::SelectChild(first, second, 4, 6, nullptr, nullptr, 0), 0);
  EXPECT_EQ(SyoThink::SelectChild(first, second, 4, 20, nullptr, nullptr, 0), 3);
}

struct RuleCase {
  const char* name;
  const char* sfen;
  int result;             // of Tume_ResolvePDS
  const char* firstMove;  // of the verified line, or "" when there is none
  int length;             // of the verified line
};

// Cases the shared problems lack.
const RuleCase kRuleCases[] = {
    // The pawn drop on 1b is a check the king can neither step from nor take, so the engine's
    // quick pawn-drop test calls it mate; the gold on 2a takes it, and the knight's
    // follow-up mates.
    {"pawn drop taken by a gold", "7gk/9/7S1/7N1/9/9/9/9/9 b P2r2b3g3s3n4l17p 1", 1, "P*1b", 3},
    // A real pawn-drop mate: the only check is forbidden, so there is no mate.
    {"pawn-drop mate is no mate", "kn7/9/1G7/9/9/9/9/9/9 b P2r2b3g4s3n4l17p 1", 2, "", 0},
    // The king can be taken at once: reported as a mate in one by the generator.
    {"king en prise", "4k4/9/4R4/9/9/9/9/9/9 b r2b4g4s4n4l18p 1", 1, "", 0},
};

TEST_F(MateFixture, RuleCases) {
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(c.name);
    const int attacker = LayOut(c.sfen);
    const BoardPrint before = BoardPrint::Of(*board, *hash);
    hash->Hash_TumeTblClear();
    EXPECT_EQ(board->Tume_ResolvePDS(attacker, 100000, -1, 0), c.result);
    EXPECT_TRUE(BoardPrint::Of(*board, *hash) == before);
    if (c.firstMove[0] == 0) continue;
    const MATE_RESULT r = SolveMate(board.get(), attacker, MATE_OPTIONS{});
    ASSERT_EQ(r.verdict, MATE_FOUND);
    const auto line = UsiLine(r.line);
    EXPECT_EQ(line.front(), c.firstMove);
    EXPECT_EQ(static_cast<int>(line.size()), c.length);
    EXPECT_EQ(CheckMatingLine(board.get(), attacker, line, 3), "");
  }
}

// The proof-number search counts one interposition for all drops onto a square, and here its
// proof does not rebuild under the exact rules. The depth-first levels, which answer
// every drop, still find and rebuild the mate in seven.
TEST_F(MateFixture, AProofThatDoesNotRebuildFallsBackToTheDepthFirstLevels) {
  const int attacker = LayOut("8k/7L1/6B2/9/9/9/9/9/9 b Rrb4g4s4n3l18p 1");
  const BoardPrint before = BoardPrint::Of(*board, *hash);
  const MATE_RESULT r = SolveMate(board.get(), attacker, MATE_OPTIONS{});
  EXPECT_EQ(r.solverResult, 1);
  ASSERT_EQ(r.verdict, MATE_FOUND);
  const auto line = UsiLine(r.line);
  EXPECT_EQ(line.size(), 7u);
  EXPECT_EQ(CheckMatingLine(board.get(), attacker, line, 3), "");
  EXPECT_TRUE(BoardPrint::Of(*board, *hash) == before);
}

// The proof-number search takes the gold the defender interposes, first with the gold going
// back to the defender (which cannot mate), then as an ordinary capture, and mates with it.
TEST_F(MateFixture, TheProofNumberSearchMatesWithTheInterposedPiece) {
  const int attacker = LayOut("8k/9/6N2/6N2/7N1/9/9/9/9 b Lg 1");
  const MATE_RESULT r = SolveMate(board.get(), attacker, MATE_OPTIONS{});
  ASSERT_EQ(r.verdict, MATE_FOUND);
  const auto line = UsiLine(r.line);
  EXPECT_EQ(CheckMatingLine(board.get(), attacker, line, 3), "");
  // The attacker takes on the square of the gold's drop and later drops a gold itself.
  size_t drop = 0, capture = 0, redrop = 0;
  for (size_t k = 0; k < line.size(); ++k) {
    if (k % 2 == 1 && line[k].rfind("G*", 0) == 0 && !drop) drop = k;
    if (k % 2 == 0 && drop && !capture && line[k].substr(2, 2) == line[drop].substr(2, 2))
      capture = k;
    if (k % 2 == 0 && capture && line[k].rfind("G*", 0) == 0) redrop = k;
  }
  EXPECT_GT(drop, 0u);
  EXPECT_GT(capture, drop);
  EXPECT_GT(redrop, capture) << r.line.size();
}

TEST_F(MateFixture, TheQuickPawnDropTestWouldRefuseTheDropThatAGoldTakes) {
  LayOut("7gk/9/7S1/7N1/9/9/9/9/9 b P2r2b3g3s3n4l17p 1");
  EXPECT_EQ(board->IsUtifuTume(FU, 0x39), 1);  // 1b
  EXPECT_EQ(board->IsUtifuTumeExact(FU, 0x39), 0);
}

TEST_F(MateFixture, ASpentBudgetSettlesNothingAndLeavesTheBoardAsItWas) {
  const int attacker = LayOut("ln7/1k2s4/1pp6/p8/9/3L5/9/9/9 b RBGNrb3g3s2n2l15p 1");
  const BoardPrint before = BoardPrint::Of(*board, *hash);
  EXPECT_EQ(board->Tume_ResolvePDS(attacker, 50, -1, 0), 3);
  EXPECT_EQ(board->tumeAbort, 1);
  EXPECT_LE(board->tumeNodeCount, 50);
  EXPECT_TRUE(BoardPrint::Of(*board, *hash) == before);
  // A budget of one node stops at the root itself: still undecided, not "no mate".
  EXPECT_EQ(board->Tume_ResolvePDS(attacker, 1, -1, 0), 3);
}

TEST_F(MateFixture, AStopRaisedFromOutsideEndsTheSolveUndecided) {
  const int attacker = LayOut("ln7/1k2s4/1pp6/p8/9/3L5/9/9/9 b RBGNrb3g3s2n2l15p 1");
  board->RequestStop();
  EXPECT_EQ(board->Tume_ResolvePDS(attacker, -1, -1, 0), 3);
  EXPECT_LE(board->tumeNodeCount, 1);
  board->ClearStop();
  EXPECT_EQ(board->Tume_ResolvePDS(attacker, -1, -1, 0), 1);
}

// Deep in a search the board has few attack-map undo levels left; past its 63 levels it
// stops the program. The solvers treat the missing room like their depth limit.
TEST_F(MateFixture, SolvesNearTheBoardsLastUndoLevelStopShortOfIt) {
  const int attacker = LayOut("k2G5/9/K8/9/N8/9/9/9/9 b 2r2b3g4s3n4l18p 1");
  const int passes = KIKI_LEVEL_MAX - 4;
  for (int k = 0; k < passes; ++k) ASSERT_EQ(board->Move(g_NullMove, 0), 1);
  hash->Hash_TumeTblClear();
  EXPECT_NE(board->Tume_ResolvePDS(attacker, 10000, -1, 0), 1);
  EXPECT_EQ(board->tumeCut, 1);
  EXPECT_NE(board->Tume_NormalResolve(attacker, 3, 0), 1);
  EXPECT_EQ(board->kikiLevel, passes);
  for (int k = 0; k < passes; ++k) board->ReMove(g_NullMove, 0);
  hash->Hash_TumeTblClear();
  EXPECT_EQ(board->Tume_ResolvePDS(attacker, 10000, -1, 0), 1);
}

TEST_F(MateFixture, ASecondSolveAnswersFromTheTable) {
  const int attacker = LayOut("4k4/9/4P4/9/9/9/9/9/4K4 b G 1");
  ClearBestTumeMove();
  ASSERT_EQ(board->Tume_ResolvePDS(attacker, 10000, -1, 0), 1);
  ClearBestTumeMove();
  ASSERT_EQ(board->Tume_ResolvePDS(attacker, 10000, -1, 0), 1);
  EXPECT_EQ(board->tumeNodeCount, 1);
  MOVE_TE first;
  GetBestTumeMove(&first, 0);
  EXPECT_EQ(MoveToUsi(first), "G*5b");
}

// Every mate row proved at the default budget and its line rebuilt and replayed; short lines
// also have every other reply mated by brute force. No nomate_within_N row is ever a mate of
// N plies or fewer.
TEST_F(MateFixture, SharedProblemsAreProvedAndTheirLinesReplay) {
  const std::vector<MateProblem> rows = ReadMateProblems();
  if (rows.empty()) GTEST_SKIP() << "no shared mate problems";
  EXPECT_EQ(rows.size(), 70u);
  for (const MateProblem& p : rows) {
    SCOPED_TRACE(p.sfen);
    const int attacker = LayOut(p.sfen);
    const BoardPrint before = BoardPrint::Of(*board, *hash);
    const MATE_RESULT r = SolveMate(board.get(), attacker, MATE_OPTIONS{});
    EXPECT_TRUE(BoardPrint::Of(*board, *hash) == before);
    if (!p.mate) {
      if (r.verdict == MATE_FOUND) {
        EXPECT_GT(static_cast<int>(r.line.size()), p.length);
      }
      EXPECT_NE(r.verdict, MATE_NONE) << "refutations by checks here would need every cut off";
    } else {
      ASSERT_EQ(r.verdict, MATE_FOUND);
      EXPECT_GE(static_cast<int>(r.line.size()), p.length);
      // The line shown is the depth-first levels' shorter one where they find it: the listed
      // length, or two plies more where the checks tried here need them. Mates in one may
      // grow by futile interpositions, which the line shows like any other legal reply.
      if (p.length >= 3) {
        EXPECT_LE(static_cast<int>(r.line.size()), p.length + 2);
      }
    }
    if (r.verdict == MATE_FOUND) {
      const auto line = UsiLine(r.line);
      EXPECT_EQ(CheckMatingLine(board.get(), attacker, line, line.size() <= 5 ? 3 : 1), "");
    }
  }
}

// The last plies of the shared mate in 117: every position with the attacker to move and at
// most 17 plies left is solved with a line of that length; from 19 plies the depth limit of
// the search (attacker nodes 18 deep count as refuted) leaves it undecided.
TEST_F(MateFixture, TheEndOfTheLongMateIsSolvedUpToTheDepthLimit) {
  const std::string path = std::string(SYOUGI_SHARED_DATA) + "/records/kemuri-long-mate.kif";
  KIFU_GAME game;
  KIFU_ERROR error;
  if (!ReadRecordGameFile(path.c_str(), &game, &error)) GTEST_SKIP() << "no shared records";
  ASSERT_EQ(SetupKifuBoard(game, board.get()), 1);
  const int total = static_cast<int>(game.moves.size());
  ASSERT_EQ(total, 117);
  int player = game.firstPlayer;
  for (int k = 0; k < total; ++k) {
    const int left = total - k;
    if (left % 2 == 1 && left <= 19) {
      SCOPED_TRACE(left);
      board->KikiCreate();
      hash->HashEntryMake();
      const MATE_RESULT r = SolveMate(board.get(), player, MATE_OPTIONS{});
      if (left <= 17) {
        ASSERT_EQ(r.verdict, MATE_FOUND);
        EXPECT_EQ(static_cast<int>(r.line.size()), left);
        EXPECT_EQ(CheckMatingLine(board.get(), player, UsiLine(r.line), 1), "");
      } else {
        EXPECT_EQ(r.verdict, MATE_UNKNOWN);
      }
    }
    PlayKifuMove(board.get(), game.moves[k]);
    player = !player;
  }
}

}  // namespace
