#pragma once
// Fully legal moves and perft: the generated moves whose mover's king is not attacked
// afterwards. By default pawn drops follow the rule of shogi (refused only when they really
// mate); PERFT_ENGINE_RULES counts with the engine's own, stricter pawn-drop-mate test.

#include <cstdint>

#include "engine/board/SyoBan.h"

enum {
  PERFT_EXACT_RULES = 0,
  PERFT_ENGINE_RULES = 1,
};

// Room for every pseudo-legal move of one side in any position.
constexpr int MOVE_LIST_MAX = 1024;

// Writes the legal moves of `player` in generation order; returns their number.
int LegalMoveAll(SyoBan* board, MOVE_TE* moves, int player, int rules);

// Leaf count of the legal move tree `depth` plies deep (1 at depth 0).
uint64_t Perft(SyoBan* board, int player, int depth, int rules);

// The legal root moves and the count below each; returns the number of moves.
int PerftDivide(SyoBan* board, int player, int depth, int rules, MOVE_TE* moves, uint64_t* counts);
