#pragma once
// The arrangements a match can start from: the even game with pieces removed (the upper side's
// handicaps 0-8, the lower side's 11-18 and 19-20), the two stone games (9: the upper side's
// pieces but the king are stones; 10: the lower side's) and the even game itself (21).
//
// A stage of the track names its start by an init type 0-18: 0-8 the computer (upper side)
// gives the handicap of that entry, 9 is the even game, 10-18 the person (lower side) gives the
// handicap of type 18 - t, the same pieces taken from the lower side.

#include "engine/board/SyoBan.h"

constexpr int GAME_SETUP_STONES_UPPER = 9;
constexpr int GAME_SETUP_STONES_LOWER = 10;
// The lower side's lance handicap (the lance at 0xA9, the one its rook-and-lance handicap 13
// also removes) and nine-piece handicap (as 18, and the gold at 0xA6).
constexpr int GAME_SETUP_LANCE_LOWER = 19;
constexpr int GAME_SETUP_NINE_LOWER = 20;
constexpr int GAME_SETUP_EVEN = 21;
constexpr int GAME_SETUP_COUNT = 22;

constexpr int INIT_TYPE_COUNT = 19;
constexpr int INIT_TYPE_EVEN = 9;

// Writes set-up `entry` (0-21); 0, with the even game written, for any other number.
int GameSetup(int entry, int setup[SETUP_SIZE]);

// The set-up entry a stage's init type starts from; -1 for a number that is no init type.
// The stone entries are never a stage start, nor entry 17 (seven pieces, no handicap's name).
int InitTypeSetupEntry(int initType);
// Who moves first: the side that gives the handicap, as in shogi; in the even game the lower
// side (the person). -1 for a number that is no init type.
int InitTypeFirstPlayer(int initType);
