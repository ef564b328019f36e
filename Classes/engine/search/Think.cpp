// The driver: which search the computer's level runs, the mate pre-check of the stronger
// levels, and the last word on the move, which is always one the rules allow.

#include <chrono>

#include "base/Log.h"
#include "engine/game/GameGlobals.h"
#include "engine/hash/SyoHash.h"
#include "engine/search/BestMove.h"
#include "engine/search/SyoThink.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool SamePlay(const MOVE_TE& a, const MOVE_TE& b) {
  return a.from == b.from && a.to == b.to && a.nari == b.nari && a.type == b.type;
}

}  // namespace

bool SyoThink::IsLegalRootMove(const MOVE_TE& move, int player) {
  MOVE_TE* list = moveList[THINK_PLY_MAX - 1];
  const int n = LegalMoveAll(this, list, player, PERFT_EXACT_RULES);
  for (int k = 0; k < n; ++k) {
    if (SamePlay(list[k], move)) return true;
  }
  return false;
}

int SyoThink::Think(MOVE_TE* move) {
  Clear();
  thinkValue = 0;
  const int turn = g_nTurn;
  const int level = cpuLevel[1];

  // The mate pre-check, asked of the search board (the game board may lag behind it).
  if (level > 1 && !IsTumi(!turn) && !StopRequested()) {
    const int mate = Tume_Resolve(turn, 4);
    mateNodeCount += tumeNodeCount;
    if (mate == 1) {
      MOVE_TE m;
      GetBestTumeMove(&m, 0);
      // A mate line from the table is trusted only when the move is one the rules allow.
      if (IsMove(m, turn) && !IsOuteAfter(m, turn) && IsLegalRootMove(m, turn)) {
        *move = m;
        thinkValue = turn == 0 ? VALUE_WINDOW - 1 : 1 - VALUE_WINDOW;
        return 3;
      }
    }
  }

  switch (level) {
    case 0: thinkValue = AllSerch(turn, 1, 0); break;
    case 1: thinkValue = AllSerch(turn, 2, 0); break;
    case 2: thinkValue = AllSerch(turn, 3, 0); break;
    case 3: thinkValue = pvsSerch(turn, 0); break;
    case 4: thinkValue = pvsSerch(turn, 1); break;
    default: thinkValue = AllSerch(turn, 1, 0); break;
  }
  GetBestMove(move, 0);

  // The searches generate with approximate rules and may be stopped early: the move played is
  // always one the exact rules list, and the zero move only when they list none.
  MOVE_TE* list = moveList[THINK_PLY_MAX - 1];
  const int n = LegalMoveAll(this, list, turn, PERFT_EXACT_RULES);
  if (n == 0) {
    *move = g_ZeroMove;
    return 1;
  }
  for (int k = 0; k < n; ++k) {
    if (SamePlay(list[k], *move)) {
      *move = list[k];
      return 1;
    }
  }
  LogLine("search gave no legal move at level %d; playing the first legal one", level);
  *move = list[0];
  return 1;
}

int SyoThink::pvsSerch(int turn, int second) {
  const auto start = std::chrono::steady_clock::now();
  int value = AllSerch(turn, 3, 1);
  if (StopRequested()) return value;
  if (clockChecks && Seconds(start) > 2.0) return value;
  const float depths[2] = {3.0f, 4.0f};
  for (int i = 0; i < (second ? 2 : 1); ++i) {
    ply = 0;
    pathMove[0] = g_ZeroMove;
    // Player 0 searches from its own side rather than from a turned board: the history keys
    // are kept in player 0's form.
    const int v = turn == 0 ? PVS_max(-VALUE_WINDOW, VALUE_WINDOW, depths[i], nullptr)
                            : PVS_min(-VALUE_WINDOW, VALUE_WINDOW, depths[i], nullptr);
    ply = 0;
    if (StopRequested()) break;
    value = v;
    if (iterationHook) iterationHook(iterationContext, static_cast<int>(depths[i]), value);
    if (clockChecks && Seconds(start) > 3.0) break;
    // Lost by force: a deeper look will not save the side to move.
    if (turn == 1 ? v > VALUE_MATE_DECIDED : v < -VALUE_MATE_DECIDED) break;
  }
  return value;
}
