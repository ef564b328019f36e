#pragma once
// Whether a player to move has any legal answer at all, in the stone game too: every move and
// drop under the exact rules of shogi, and, while the player's supply holds a stone, a stone
// on any empty square (a stone between a slider and the king blocks a check). The match asks
// it before declaring a checked player lost.

#include "engine/board/SyoBan.h"

// 1 when `player` has a move that leaves the own king unattacked, else 0. The board is not
// changed: the question is put to a copy whose attack maps are rebuilt first.
int HasLegalEscape(const SyoBan& board, int player);
