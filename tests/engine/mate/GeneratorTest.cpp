// The mate generators against the exact rules: every check (or escape) listed once, in a
// position with more of them than the generators gather before reading the table, and the
// table's verdicts on moves far down the list read as if each had been asked at once.

#include <algorithm>

#include "MateFixture.h"

namespace {

constexpr int kInf = SyoThink::TUME_INF;

std::vector<std::string> Sorted(const MOVE_TE* moves, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(MoveToUsi(moves[i]));
  std::sort(out.begin(), out.end());
  return out;
}

// The legal moves of `player` after which `player`'s opponent is in check, without the
// unpromoted pawn, bishop and rook moves that could promote (the promoted piece gives every
// check the unpromoted one gives).
std::vector<std::string> LegalChecks(SyoBan* b, int player) {
  MOVE_TE legal[MOVE_LIST_MAX];
  const int n = LegalMoveAll(b, legal, player, PERFT_EXACT_RULES);
  std::vector<MOVE_TE> checks;
  for (int i = 0; i < n; ++i) {
    const MOVE_TE& m = legal[i];
    const int base = m.type & 0x1F;
    if (Uty_IsBanIn(m.from) && !m.nari && (base == FU || base == KAKU || base == HI) &&
        SyoBan::IsNari(m.type, m.from, m.to) != 0)
      continue;
    b->Move(m, 0);
    if (InCheck(b, !player)) checks.push_back(m);
    b->ReMove(m, 0);
  }
  return Sorted(checks.data(), static_cast<int>(checks.size()));
}

// Stores a result for the position after `move`, with `toMove` to move there.
void Record(SyoThink* t, SyoHash* h, const MOVE_TE& move, int toMove, int state) {
  t->TumeMake(move, 0);
  const uint32_t result = state == TUME_PROVED ? SyoHash::TumeResult(TUME_PROVED, 0, kInf)
                                               : SyoHash::TumeResult(TUME_DISPROVED, kInf, 0);
  h->Hash_TumeRecordValue(t->tumeAttacker, toMove, result, nullptr);
  t->TumeUnmake(move, 0);
}

// A king near the top against pieces on the board, some of which may promote as they check,
// and one of every kind but the pawn in hand: forty checks.
constexpr const char* kManyChecks = "9/9/4k4/9/2S3S2/2G3G2/4N4/2+B4+R1/K8 b RBGSNL 1";

TEST_F(MateFixture, EveryCheckIsListedOnceAndAKnownMateFarDownTheListEndsIt) {
  const int attacker = LayOut(kManyChecks);
  board->SetAttacker(attacker);
  MOVE_TE* moves = board->tumeMoveWork[0];
  int* pn = board->tumePnWork[0];
  int* dn = board->tumeDnWork[0];
  const int n = board->MoveOuteGenerater(moves, pn, dn);
  const std::vector<std::string> expected = LegalChecks(board.get(), attacker);
  ASSERT_GT(expected.size(), 32u);  // more than the generator gathers at once
  ASSERT_EQ(n, static_cast<int>(expected.size()));
  EXPECT_EQ(Sorted(moves, n), expected);
  for (int i = 0; i < n; ++i) EXPECT_TRUE(pn[i] == 1 && dn[i] == 1) << MoveToUsi(moves[i]);

  // A known failure is left out, known numbers come with their move, and a known mate is
  // answered at once, whatever was gathered before it.
  const MOVE_TE first = moves[0], middle = moves[n / 2], last = moves[n - 1];
  Record(board.get(), hash, first, !attacker, TUME_DISPROVED);
  board->TumeMake(middle, 0);
  hash->Hash_TumeRecordValue(attacker, !attacker, SyoHash::TumeResult(TUME_UNKNOWN, 7, 9), nullptr);
  board->TumeUnmake(middle, 0);
  ASSERT_EQ(board->MoveOuteGenerater(moves, pn, dn), n - 1);
  EXPECT_NE(MoveToUsi(moves[0]), MoveToUsi(first));
  EXPECT_EQ(MoveToUsi(moves[n / 2 - 1]), MoveToUsi(middle));
  EXPECT_TRUE(pn[n / 2 - 1] == 7 && dn[n / 2 - 1] == 9);

  Record(board.get(), hash, last, !attacker, TUME_PROVED);
  EXPECT_EQ(board->MoveOuteGenerater(moves, pn, dn), -1);
  EXPECT_EQ(MoveToUsi(moves[0]), MoveToUsi(last));
}

// The defender in check with pieces that take, interpose and drop: every legal reply is
// listed; escapes known to be mated are counted and left out, and a known refutation ends
// the list unless refutations are kept.
TEST_F(MateFixture, EveryEscapeIsListedOnceAndTheTableSortsThemInOrder) {
  LayOut("4k4/5n3/3s1g3/9/9/9/4R4/9/K8 w bgsnlp 1");
  board->SetAttacker(0);
  MOVE_TE* moves = board->tumeMoveWork[0];
  int* pn = board->tumePnWork[0];
  int* dn = board->tumeDnWork[0];
  const int n = board->MoveEscapeGenerater(moves, pn, dn, 0);
  MOVE_TE legal[MOVE_LIST_MAX];
  const int m = LegalMoveAll(board.get(), legal, 1, PERFT_EXACT_RULES);
  // Drops only where the defender already covers the square: count those the rules allow.
  std::vector<MOVE_TE> listed;
  for (int i = 0; i < m; ++i)
    if (Uty_IsBanIn(legal[i].from) || board->kikiNum[1][legal[i].to] > 0)
      listed.push_back(legal[i]);
  ASSERT_GE(n, 8);
  EXPECT_EQ(Sorted(moves, n), Sorted(listed.data(), static_cast<int>(listed.size())));

  const MOVE_TE mated = moves[1], refutes = moves[n - 1];
  Record(board.get(), hash, mated, 0, TUME_PROVED);
  Record(board.get(), hash, refutes, 0, TUME_DISPROVED);
  EXPECT_EQ(board->MoveEscapeGenerater(moves, pn, dn, 1), n - 1);
  EXPECT_EQ(board->tumeEscapeMated, 1);
  EXPECT_EQ(MoveToUsi(moves[n - 2]), MoveToUsi(refutes));
  EXPECT_EQ(board->MoveEscapeGenerater(moves, pn, dn, 0), -1);
}

}  // namespace
