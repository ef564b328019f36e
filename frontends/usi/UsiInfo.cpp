/*
 * Turns a search's value and best-move row into the text of an info line. UsiLine keeps the part
 * of the row that is legal from the given board, and UsiMoves writes those moves out.
 */
#include "usi/UsiInfo.h"

#include <cstdlib>

#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"

namespace {

constexpr int kWin = 1000000;
// Longer than any line a search reaches: values this close to ±kWin count plies to a mate.
constexpr int kMatePliesMax = 64;

}  // namespace

std::string UsiScore(int value, int player) {
  const int v = player == 0 ? value : -value;
  const int distance = kWin - std::abs(v);
  // The first test keeps out ±2000000, whose distance of -1000000 would pass the second. For value
  // 999997 with player 1 to move, v is -999997 and distance 3, giving "mate -3".
  if (std::abs(v) <= kWin && distance <= kMatePliesMax)
    return std::string("mate ") + (v > 0 ? "+" : "-") + std::to_string(distance);
  return "cp " + std::to_string(v);
}

std::vector<MOVE_TE> UsiLine(const SyoBan& board, int player, const MOVE_TE* row, int n,
                             SyoBan* scratch) {
  std::vector<MOVE_TE> line;
  scratch->Copy(board);
  MOVE_TE legal[MOVE_LIST_MAX];
  for (int k = 0; k < n; ++k, player = !player) {
    const MOVE_TE& m = row[k];
    if (m.from == 0 || m.to == 0 || m.from == NULL_POS || m.to == NULL_POS) break;
    const int count = LegalMoveAll(scratch, legal, player, PERFT_EXACT_RULES);
    // The row's move is matched by from, to and nari only; the list's own entry is kept and
    // played, since it was made for this position.
    const MOVE_TE* found = nullptr;
    for (int j = 0; j < count && !found; ++j) {
      if (legal[j].from == m.from && legal[j].to == m.to && legal[j].nari == m.nari)
        found = &legal[j];
    }
    if (!found) break;
    line.push_back(*found);
    scratch->Move(*found, 0);
    scratch->KikiStackClear();
  }
  return line;
}

std::string UsiMoves(const std::vector<MOVE_TE>& moves) {
  std::string text;
  for (const MOVE_TE& m : moves) {
    if (!text.empty()) text += ' ';
    text += MoveToUsi(m);
  }
  return text;
}
