#pragma once
// Reading positions written in SFEN (board, side to move, hands, optional move number) and
// writing moves in USI notation (7g7f, P*5e, 8h2b+). Input is outside text: every byte is
// checked, and a refused position leaves the board as it was.

#include <string>

#include "engine/board/SyoBan.h"

// The even start: lower side (black, player 0) to move.
extern const char* const kSfenHirate;

struct SFEN_POSITION {
  int setup[SETUP_SIZE];  // set-up record for SyoBan::SetSituation
  int player;             // side to move: 0 black (lower), 1 white (upper)
  int moveNumber;         // 1 when the text gives none
};

// Parses the text; "startpos" stands for the even start. Returns 1, or 0 with a one-line reason
// in `error`: bad characters, wrong row lengths, more pieces of a kind than a set holds, a
// second king for a side, an unpromoted pawn, lance or knight on a square it can never leave,
// two unpromoted pawns of one side in a file, impossible hand counts. A missing king is
// allowed (mate problems leave out the attacker's).
int SfenRead(const std::string& text, SFEN_POSITION* out, std::string* error);

// SfenRead, then lays the position out on the board. Returns 1, or 0 with the board untouched.
int SfenSetup(SyoBan* board, const std::string& text, int* player, std::string* error);

// SFEN of the board's position with `player` to move (move number 1).
std::string SfenWrite(const SyoBan& board, int player);

// USI notation of a move record: 7g7f, 8h2b+, P*5e; "pass" for the null move.
std::string MoveToUsi(const MOVE_TE& move);

// The fully legal move of `player` written `usi` (pawn drops under the rule of shogi). Returns
// 1 and fills `out`, or 0 when the text names no legal move. The board is unchanged.
int MoveFromUsi(SyoBan* board, const std::string& usi, int player, MOVE_TE* out);
