#pragma once
// What `info` says about a finished iteration: the score from the side to move and the
// principal variation as far as it is legal.

#include <string>
#include <vector>

#include "engine/board/SyoBan.h"

// "cp N" or "mate ±N" for a search value (player 0's point of view) with `player` to move.
// Only ±(1 000 000 − ply) is a mate, N plies away; every other value, the ±2 000 000 of a
// weaker hand on the path among them, is centipawns.
std::string UsiScore(int value, int player);

// The moves of a best-move row from `board`'s position with `player` to move, cut at the first
// zero, null or illegal move, each as the exact rules list it. `scratch` is overwritten.
std::vector<MOVE_TE> UsiLine(const SyoBan& board, int player, const MOVE_TE* row, int n,
                             SyoBan* scratch);

// The moves in USI notation, separated by spaces.
std::string UsiMoves(const std::vector<MOVE_TE>& moves);
