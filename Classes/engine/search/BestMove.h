#pragma once
// The searches report through two triangular tables of moves: g_BestMove, the principal
// variation of the last alpha-beta search, and g_BestTumeMove, the mating line of the last
// mate search. Row d (ply d) starts at record 17·d and holds the best line from ply d on, with
// room for 16 - d moves; record 0 of row 0 is the move to play. Updating row d from row d + 1
// whenever a move improves a node is the classic way to collect the line without copying it
// back up the tree at every return.

#include <cstddef>

#include "engine/board/SyoCode.h"

constexpr int BEST_MOVE_PLY_MAX = 16;  // rows, and moves in row 0
constexpr int BEST_MOVE_STRIDE = 17;
constexpr int BEST_MOVE_RECORDS = 256;  // 4096 bytes

extern MOVE_TE g_BestMove[BEST_MOVE_RECORDS];
extern MOVE_TE g_BestTumeMove[BEST_MOVE_RECORDS];

void ClearMoveTe(MOVE_TE* move);
void ClearBestMove();
void ClearBestTumeMove();

// The best line at ply d becomes the move followed by the line recorded at ply d + 1.
// Plies outside 0-15 change nothing.
void SetBestMove(const MOVE_TE* move, int ply);
void SetBestTumeMove(const MOVE_TE* move, int ply);

// Move i of the principal variation (row 0); the zero move for i outside 0-15.
void GetBestMove(MOVE_TE* out, int i);
void GetBestTumeMove(MOVE_TE* out, int i);
// First record of the row; the zero move for plies outside 0-15.
MOVE_TE GetDepthMove(int ply);
MOVE_TE GetDepthTumeMove(int ply);

void CopyTume2BestMove();

// Appends "[move] " for each of the first n moves of row 0 to the zero-terminated text in a
// buffer of `capacity` bytes. The line ends at its first zero move; an entry that would not
// fit whole is left out, so the text stays terminated. Returns the number of moves appended.
int GetBestMoveYomi(char* text, int n, size_t capacity);
int GetBestTumeMoveYomi(char* text, int n, size_t capacity);
