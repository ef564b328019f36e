#pragma once
// The evaluation's fixed numbers: piece values, the king-relative percentage tables, the king's
// neighbours in the order they are judged, the weights of hand pieces against a king, the
// opening-plan table and the depth cost of a move by its likelihood. These numbers are the
// engine's character: changing one makes a different engine.

#include <cstdint>

// By piece code masked to 0x1F (25 entries; promoted codes from 17).
extern const int s_KomaValue[25];        // worth on the board
extern const int s_KomaChangeValue[25];  // swing of capturing it: its worth plus the captor's gain
extern const int s_KomaNariValue[25];    // gain of promoting the kind
// By kind (9 entries): bonus of a piece held in hand over its board worth.
extern const int s_KomaHandValue[9];

// Percentages by a piece's offset from the enemy king (attack) and its own king (defence):
// row = rank offset + 8 (rows above 8 lie on the owner's side of the king), column = file
// distance. 100 is neutral.
extern const unsigned char s_AttackTable[17][16];
extern const unsigned char s_DefenceTable[17][16];

// A king's eight neighbours per player: ahead, forward diagonals, sideways, backward
// diagonals, behind.
extern const int s_NeighbourDir[2][8];
// Weight of each kind in the opponent's hand against a king with open drop squares.
extern const int s_SafeHandValue[8];

// Opening plans: kind (pawn..king) x 10 plans x 9 ranks x 9 files, written from player 0's
// side (rank index 0 = rank 1, file index 0 = file 9).
constexpr int FALL_PLANS = 10;
constexpr int FALL_TABLE_SIZE = 8 * FALL_PLANS * 81;
extern const signed char (&s_FallTable)[FALL_TABLE_SIZE];

// -log2(p / 100) for p = 1..99; 7.0 for 0 and almost nothing (not 0) for 100.
extern const float g_log2[101];
