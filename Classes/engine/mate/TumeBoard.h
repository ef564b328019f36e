#pragma once
// Small exact questions about the board after a move, answered without making it: the mate
// generators ask them for almost every move they look at, and a make/unmake costs far more
// than a scan of the eight lines and two knight squares around one king.

#include "engine/board/SyoBan.h"

namespace tume {

// Whether a piece of `code` standing on `from` would attack `to`, with `vacated` (the square
// the piece leaves, or -1) read as empty.
bool Reaches(const SyoBan& b, int code, int from, int to, int vacated);

// Whether the square would be attacked by a piece of `by` after the move. The moved piece is
// seen on its destination with its code after the move (promoted when the move promotes).
bool AttackedAfter(const SyoBan& b, int sq, int by, const MOVE_TE& move);

// Square of player's king, or -1 when it stands on no board square.
inline int KingSquare(const SyoBan& b, int player) {
  int sq = b.komaPos[b.ouIndex[player] & 0x3F];
  return Uty_IsBanIn(sq) ? sq : -1;
}

inline bool IsDrop(const MOVE_TE& m) { return !Uty_IsBanIn(m.from); }

}  // namespace tume
