#pragma once
// The game the GUI asks about: a start position and the moves played from it, every move
// checked with the exact rules of shogi (a legal pawn drop that the engine itself would not
// generate is accepted). The game record holds moves 1 to 1023, so a longer game is refused.

#include <string>
#include <vector>

#include "engine/board/SyoBan.h"
#include "usi/UsiReader.h"

constexpr int USI_GAME_MOVES_MAX = 1023;

struct UsiGame {
  int setup[SETUP_SIZE];       // the start position, for SyoBan::SetSituation
  int player = 0;              // side to move at the start: 0 black, 1 white
  int moveNumber = 1;          // the start's move number, as the SFEN gives it
  std::vector<MOVE_TE> moves;  // each filled from the position before it
  std::string sfen;            // the start as the GUI wrote it

  // The side to move after the moves.
  int ToMove() const { return (player + static_cast<int>(moves.size())) & 1; }
};

// The even start with no moves.
UsiGame UsiStartGame();

// Checks the text on `scratch` (which ends up at the game's last position) and fills `out`.
// Returns 1, or 0 with a one-line reason and `out` untouched.
int UsiReadGame(const UsiPositionText& text, SyoBan* scratch, UsiGame* out, std::string* error);

// Lays the game out on `board`: the start, then every move.
int UsiPlayGame(const UsiGame& game, SyoBan* board);
