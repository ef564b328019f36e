#pragma once
// The turn state of the game, shared by the controller, the match, the searches and the
// record readers. One numbering everywhere: g_nTurnCount is the number of the move about to
// be played, 1 for the first move of a game, and that move is stored at the same index of the
// game record (record 0 is never a move). The player who plays the odd-numbered moves is
// g_Sente, so with g_Sente = 0 player 0 makes move 1.

constexpr int USER_NAME_MAX = 256;

extern int g_nTurn;           // player to move, 0 or 1
extern int g_nPlayer[2];      // who plays each side: 0 a person at the screen, 1 the computer
extern int g_Sente;           // the player who makes the odd-numbered moves
extern int g_nTurnCount;      // number of the move about to be played, from 1
extern int g_nCurrentTesu;    // current move number; advances with g_nTurnCount
extern char g_cUserName[2][USER_NAME_MAX];  // player names written into game records

// The number of the first move of a game.
constexpr int FIRST_TESU = 1;
