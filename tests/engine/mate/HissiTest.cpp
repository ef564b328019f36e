// Brinkmate search: found and checked against every legal reply, refused where every threat
// is parried, rejected when the defender mates first.

#include "MateFixture.h"

namespace {

// The brinkmate record after its first six plies: the dragon's approach 4d4c+ is a brinkmate
// of three plies (after G*2b the dragon takes on 5c and every reply is mated).
const char* const kBrinkmateInThree = "4SSknl/9/4s1ppp/3ppR3/9/5pr2/7PP/9/8L b 2b4gs3n2l10p 1";
// The same with the attacker's king on 9i and a defender's pawn on 8g: G*8h mates it first.
const char* const kDefenderMatesFirst = "4SSknl/9/4s1ppp/3ppR3/9/5pr2/1p5PP/9/K7L b 2b4gs3n2l9p 1";

TEST_F(MateFixture, ABrinkmateIsFoundAndEveryReplyIsAnswered) {
  const int attacker = LayOut(kBrinkmateInThree);
  const BoardPrint before = BoardPrint::Of(*board, *hash);
  hash->Hash_TumeTblClear();
  ASSERT_EQ(board->Hissi_Check(attacker, 3), 1);
  EXPECT_EQ(MoveToUsi(board->hissiBestMove), "4d4c+");
  MOVE_TE first;
  GetBestMove(&first, 0);
  EXPECT_EQ(MoveToUsi(first), "4d4c+");
  EXPECT_TRUE(BoardPrint::Of(*board, *hash) == before);
  EXPECT_EQ(board->Hissi_Check(attacker, 1), 0);  // no brinkmate in one here

  const HISSI_RESULT r = SolveHissi(board.get(), attacker, 3, MATE_OPTIONS{});
  EXPECT_EQ(r.verdict, MATE_FOUND);
  EXPECT_EQ(MoveToUsi(r.move), "4d4c+");
  EXPECT_TRUE(BoardPrint::Of(*board, *hash) == before);
}

TEST_F(MateFixture, APositionWhoseThreatsAreAllParriedIsRefused) {
  for (const char* sfen :
       {"4k4/9/9/9/9/9/9/9/4K4 b G 1", "4k4/9/9/9/9/9/9/9/9 b GS2r2b3g3s4n4l18p 1"}) {
    SCOPED_TRACE(sfen);
    const int attacker = LayOut(sfen);
    hash->Hash_TumeTblClear();
    EXPECT_EQ(board->Hissi_Check(attacker, 3), 0);
    EXPECT_EQ(SolveHissi(board.get(), attacker, 3, MATE_OPTIONS{}).verdict, MATE_UNKNOWN);
  }
}

// The proof tree's check rejects a brinkmate when the defender can mate first: the same
// one-move tree passes without the attacker's exposed king and fails with it.
TEST_F(MateFixture, ABrinkmateIsRejectedWhenTheDefenderMatesFirst) {
  for (const char* sfen : {kBrinkmateInThree, kDefenderMatesFirst}) {
    const int attacker = LayOut(sfen);
    board->HissiClear();
    board->Hissi_SetAttacker(attacker);
    MOVE_TE move;
    ASSERT_EQ(MoveFromUsi(board.get(), "4d4c+", attacker, &move), 1);
    SyoThink::MOVE_TREE* node = board->GetFreeTree();
    ASSERT_NE(node, nullptr);
    node->move = move;
    board->hissiRoot.child = node;
    hash->Hash_TumeTblClear();
    EXPECT_EQ(board->Hissi_RootCheck(&board->hissiRoot), sfen == kBrinkmateInThree ? 1 : 0) << sfen;
  }
  const int attacker = LayOut(kDefenderMatesFirst);
  hash->Hash_TumeTblClear();
  EXPECT_EQ(board->Hissi_Check(attacker, 3), 0);
}

// A win recorded when the pool has no node left has no proof below the root: the root check
// alone would accept it (a missing child reads as proved), so the loss is remembered.
TEST_F(MateFixture, AWinWhoseProofLostItsNodeIsMarked) {
  const int attacker =
      LayOut("4SSknl/7g1/4s+Rppp/3pp4/9/5pr2/7PP/9/8L b 2b3gs3n2l10p 1");  // 4c5c brinkmates
  hash->Hash_TumeTblClear();
  ASSERT_EQ(board->Hissi_Check(attacker, 1), 1);
  EXPECT_EQ(MoveToUsi(board->hissiBestMove), "4c5c");
  EXPECT_EQ(board->hissiTreeLost, 0);

  board->HissiClear();
  board->Hissi_SetAttacker(attacker);
  for (auto& node : board->hissiTreePool) node.used = 1;
  board->hissiParent = &board->hissiRoot;
  EXPECT_GT(board->Hissi_Attack(1), 980);
  EXPECT_EQ(board->hissiTreeLost, 1);
  EXPECT_EQ(board->hissiRoot.child, nullptr);
}

TEST_F(MateFixture, ThePoolGivesEveryNodeOnceAndEndsTheSearchWhenEmpty) {
  LayOut(kBrinkmateInThree);
  board->HissiClear();
  for (int i = 0; i < SyoThink::HISSI_POOL; ++i) ASSERT_NE(board->GetFreeTree(), nullptr) << i;
  EXPECT_EQ(board->GetFreeTree(), nullptr);
  EXPECT_EQ(board->hissiBudget, SyoThink::HISSI_BUDGET);
}

// The record's own 9-ply brinkmate from its start, and what stops the search there. Its budget
// of 5001 examined replies and threat tests runs out in the depth-5 iteration. Beyond the
// budget, the record's fifth ply (6b5a) cannot be proved in any case: the record answers it
// with S*5c, met by the brinkmate in three above, but the defence G*5b is refuted by no
// brinkmate in three the search finds, with most of its budget unspent (every other defence
// is refuted or leaves a mate).
TEST_F(MateFixture, TheNinePlyBrinkmateRecordIsStoppedByTheBudgetAndOneDefence) {
  int attacker = LayOut("7nl/3SS2k1/6ppp/3ppR3/9/5pr2/7PP/9/8L b G2b3g2s3n2l10p 1");
  hash->Hash_TumeTblClear();
  EXPECT_EQ(board->Hissi_Check(attacker, 9), 0);
  EXPECT_GE(board->hissiBudget, SyoThink::HISSI_BUDGET);

  // After G*3b 2b3b 5b4a 3b3a 6b5a G*5b.
  attacker = LayOut("4SSknl/4g4/6ppp/3ppR3/9/5pr2/7PP/9/8L b 2b3g2s3n2l10p 7");
  hash->Hash_TumeTblClear();
  EXPECT_EQ(board->Hissi_Check(attacker, 3), 0);
  EXPECT_LT(board->hissiBudget, SyoThink::HISSI_BUDGET / 2);
  EXPECT_EQ(SolveMate(board.get(), attacker, MATE_OPTIONS{}).verdict, MATE_UNKNOWN);
}

}  // namespace
