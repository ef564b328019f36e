#pragma once
// The arrangements a match can start from: the even game with pieces removed (the computer's
// handicaps 0-8 and the player's 11-18), and the two stone games (9: the upper side's pieces
// but the king are stones; 10: the lower side's).

#include "engine/board/SyoBan.h"

constexpr int GAME_SETUP_COUNT = 19;
constexpr int GAME_SETUP_STONES_UPPER = 9;
constexpr int GAME_SETUP_STONES_LOWER = 10;

// Writes set-up `entry` (0-18); 0, with the even game written, for any other number.
int GameSetup(int entry, int setup[SETUP_SIZE]);
