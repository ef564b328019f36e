#pragma once
// The declaration of a win by entering kings (the 27-point rule): the side to move may claim
// the game when its king stands in the opponent's three ranks and is not in check, at least ten
// of its other pieces stand there too, and those pieces with its hand make 28 points for black
// (the first player) or 27 for white, rook and bishop 5, every other piece 1.

#include "engine/board/SyoBan.h"

// The points of `player`'s pieces in the opponent's three ranks (its king left out) and in
// hand; `count`, when given, receives the number of those pieces on the board.
int UsiDeclarePoints(const SyoBan& board, int player, int* count);

// 1 when `player`, to move, may declare.
int UsiMayDeclare(const SyoBan& board, int player);
