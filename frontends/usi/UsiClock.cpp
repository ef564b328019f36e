#include "usi/UsiClock.h"

#include <algorithm>

long long UsiThinkTime(const UsiGo& go, int player, long long margin) {
  if (go.infinite) return -1;
  long long budget;
  if (go.movetime >= 0) {
    budget = go.movetime;
  } else {
    const long long rest = player == 0 ? go.btime : go.wtime;
    const long long inc = player == 0 ? go.binc : go.winc;
    if (rest < 0 && go.byoyomi < 0 && inc < 0) return -1;
    const long long left = std::max(rest, 0LL);
    const long long share = left / 30;
    if (go.byoyomi > 0) {
      // The byoyomi is spent fresh on every move; of the main time only a share.
      budget = std::min(go.byoyomi + share, go.byoyomi + left);
    } else if (inc > 0) {
      // The increment arrives after the move: only the time left may be spent now.
      budget = std::min(inc + share, left);
    } else {
      budget = share;
    }
  }
  return std::max(budget - std::max(margin, 0LL), 1LL);
}
