#include "engine/mate/TumeBoard.h"

namespace tume {

namespace {
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

bool Reaches(const SyoBan& b, int code, int from, int to, int vacated) {
  const int diff = to - from;
  if (diff >= -34 && diff <= 34 && StepAttack(code, diff) == 1) return true;
  const int dc = (to & 0x0F) - (from & 0x0F);
  const int dr = ((to >> 4) & 0x0F) - ((from >> 4) & 0x0F);
  if (dc == 0 && dr == 0) return false;
  if (dc != 0 && dr != 0 && dc != dr && dc != -dr) return false;
  const int dir = Sign(dc) + 16 * Sign(dr);
  if (StepAttack(code, dir) != 2) return false;
  for (int t = from + dir; t != to; t += dir)
    if (t != vacated && b.ban[t] != 0) return false;
  return true;
}

bool AttackedAfter(const SyoBan& b, int sq, int by, const MOVE_TE& move) {
  const int to = move.to;
  const int from = Uty_IsBanIn(move.from) ? move.from : -1;
  int moved = move.type & 0x3F;
  if (move.nari) moved |= NARI_BIT;
  auto occ = [&](int t) -> int {
    if (t == to) return moved;
    if (t == from) return 0;
    return b.ban[t];
  };
  static constexpr int kLines[8] = {-17, -16, -15, -1, +1, +15, +16, +17};
  for (int d : kLines) {
    int t = (sq + d) & 0xFF;
    int c = occ(t);
    if (c == 0xFF) continue;
    if (c != 0) {
      if (c != ISHI && ((c >> 5) & 1) == by && StepAttack(c, -d)) return true;
      continue;
    }
    for (;;) {
      t = (t + d) & 0xFF;
      c = occ(t);
      if (c == 0) continue;
      if (c != 0xFF && c != ISHI && ((c >> 5) & 1) == by && StepAttack(c, -d) == 2) return true;
      break;
    }
  }
  const int knight = by ? 0x23 : 0x03;
  const int j1 = by ? -33 : 33, j2 = by ? -31 : 31;
  return occ((sq + j1) & 0xFF) == knight || occ((sq + j2) & 0xFF) == knight;
}

}  // namespace tume
