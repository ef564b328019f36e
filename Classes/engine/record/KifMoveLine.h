#pragma once
// One move line of a KIF record, taken apart without a board. Writers differ in spacing:
// "   1 ７六歩(77)   ( 0:16/00:00:16)", "  3 同　角(88)", "12 ２二角成(88)+", "15 ５五角打",
// "  45 投了". The lexer only says what the text claims; the reader checks it on the board.

#include <string_view>

enum KIF_LINE_KIND {
  KIF_LINE_NOT_MOVE = 0,  // does not start with a move number
  KIF_LINE_MOVE = 1,
  KIF_LINE_ENDING = 2,  // 投了, 中断, 千日手 ... : the game stops here
  KIF_LINE_BAD = 3,     // starts with a move number but cannot be read
};

struct KIF_MOVE_TEXT {
  int number = 0;
  int toFile = 0;  // 1-9; 0 with `same`
  int toRank = 0;
  bool same = false;    // 同: the destination of the previous move
  int piece = 0;        // piece code without owner bit (kind, plus 0x10 when already promoted)
  bool promote = false; // 成
  bool noPromote = false;  // 不成
  bool drop = false;       // 打
  int fromFile = 0;        // 0 when no origin is given
  int fromRank = 0;
  bool variation = false;  // trailing '+': a variation of this move follows later
  int seconds = -1;        // time of the move, -1 when absent
  const char* ending = nullptr;  // the ending word for KIF_LINE_ENDING
  const char* fault = nullptr;   // why a KIF_LINE_BAD line cannot be read
};

KIF_LINE_KIND ParseKifMoveLine(std::string_view line, KIF_MOVE_TEXT* out);

// Piece name at the start of `s` (歩, 成香, 杏, 竜, 王 ...): piece code without owner, 0 when
// none; `*length` receives the bytes used.
int ReadKifPieceName(std::string_view s, size_t* length);

// The name a KIF writer gives a piece code (owner bit ignored): 成香, not 杏; empty for codes
// that name no piece, a stone among them.
const char* KifPieceName(int code);

// Full-width or ASCII file digit, kanji rank: 1-9, 0 when not one.
int ReadKifFile(std::string_view s, size_t* length);
int ReadKifRank(std::string_view s, size_t* length);
