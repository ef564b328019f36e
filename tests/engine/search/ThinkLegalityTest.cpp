#include <chrono>
#include <cstdlib>
#include <vector>

#include "ThinkFixture.h"

namespace {

using ThinkLegalityTest = ThinkFixture;

// A lively random mover: a check when there is one a third of the time, else a capture half
// of the time, else any legal move, so games reach checks, hands full of pieces and mates.
bool LivelyRandomMove(SyoThink* think, int side, MOVE_TE* out) {
  MOVE_TE legal[MOVE_LIST_MAX];
  const int n = LegalMoveAll(think, legal, side, PERFT_EXACT_RULES);
  if (n == 0) return false;
  std::vector<MOVE_TE> checks, captures;
  for (int k = 0; k < n; ++k) {
    if (legal[k].capType != 0) captures.push_back(legal[k]);
    think->SyoBan::Move(legal[k], 0);
    if (think->IsTumi(side)) checks.push_back(legal[k]);
    think->SyoBan::ReMove(legal[k], 0);
  }
  if (!checks.empty() && lrand48() % 3 == 0) {
    *out = checks[lrand48() % checks.size()];
  } else if (!captures.empty() && lrand48() % 2 == 0) {
    *out = captures[lrand48() % captures.size()];
  } else {
    *out = legal[lrand48() % n];
  }
  return true;
}

struct Seen {
  int positions = 0, checks = 0, mated = 0, upper = 0;
  double seconds[5] = {};
};

// Random games from the even start; at every other position each level must answer with a
// legal move, or with the zero move exactly when there is none.
// The two strongest levels, much slower, answer at every `strongEvery`-th such position.
void PlayRandomGames(ThinkFixture* f, long seed, int games, int plies, int strongEvery,
                     Seen* seen) {
  SyoThink* think = f->think.get();
  srand48(seed);
  for (int g = 0; g < games; ++g) {
    f->LayOut(kSfenHirate);
    for (int p = 0; p < plies; ++p) {
      const int side = g_nTurn;
      const bool none = f->LegalCount(side) == 0;
      if (p % 2 == g % 2 || think->IsTumi(!side) || none) {
        const bool inCheck = think->IsTumi(!side) != 0;
        const int top = seen->positions % strongEvery == 0 ? 4 : 2;
        for (int level = 0; level <= top; ++level) {
          MOVE_TE m;
          const auto start = std::chrono::steady_clock::now();
          f->ThinkAt(level, &m);
          seen->seconds[level] +=
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          if (none) {
            EXPECT_EQ(m.from, 0) << "level " << level << " game " << g << " ply " << p;
          } else {
            EXPECT_TRUE(f->IsLegal(m, side))
                << "level " << level << " game " << g << " ply " << p << " " << MoveToUsi(m);
          }
        }
        ++seen->positions;
        seen->checks += inCheck;
        seen->mated += none;
        seen->upper += side;
      }
      if (none) break;
      f->Prepare();
      MOVE_TE m;
      ASSERT_TRUE(LivelyRandomMove(think, side, &m));
      think->SyoBan::Move(m, 0);
      think->KikiStackClear();
      g_nTurn = !side;
    }
  }
}

TEST_F(ThinkLegalityTest, EveryLevelPlaysALegalMoveInRandomGamesAndResignsOnlyWhenMated) {
  // SYOUGI_SEARCH_GAMES raises the number of games for a longer run.
  int games = 3, strongEvery = 10;
  if (const char* more = std::getenv("SYOUGI_SEARCH_GAMES")) {
    games = std::atoi(more);
    strongEvery = 1;
  }
  Seen seen;
  PlayRandomGames(this, 20261225, games, 80, strongEvery, &seen);
  std::printf("positions %d (upper to move %d), in check %d, mated %d; seconds per level:",
              seen.positions, seen.upper, seen.checks, seen.mated);
  for (double s : seen.seconds) std::printf(" %.2f", s);
  std::printf("\n");
  EXPECT_GT(seen.positions, 100);
  EXPECT_GT(seen.upper, 40);
  EXPECT_GT(seen.checks, 20);
}

}  // namespace
