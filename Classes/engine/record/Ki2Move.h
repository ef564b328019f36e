#pragma once
// KI2 moves: the notation of printed game records, with no origin square ("▲７六歩",
// "△同　歩", "▲２二角成", "▲５五角打"). Where two pieces of a kind can reach the square, the
// writer adds words that tell them apart, as a reader at the board would:
//   上 the piece moves forward, 引 backward, 寄 sideways, 直 straight forward one square;
//   右 / 左 the piece on the mover's right / left among those that can go (after the
//   movement words); 打 a drop where a piece on the board could also go.
// The reader resolves each move against the legal moves of the position.

#include <string>
#include <string_view>

#include "engine/board/SyoBan.h"

enum KI2_WORD {
  KI2_UP = 1,        // 上 (also 行, 入)
  KI2_BACK = 2,      // 引
  KI2_SIDEWAYS = 4,  // 寄
  KI2_STRAIGHT = 8,  // 直
  KI2_RIGHT = 16,    // 右
  KI2_LEFT = 32,     // 左
};

struct KI2_MOVE_TEXT {
  int player = 0;       // ▲ 0, △ 1
  int to = 0;           // destination square; 0 with `same`
  bool same = false;    // 同
  int piece = 0;        // piece code without owner, as it stands before the move
  int words = 0;        // KI2_WORD bits
  int promote = -1;     // 1 成, 0 不成, -1 neither
  bool drop = false;    // 打
};

// Reads one move at the start of `*s` (which must start with a side mark) and advances past
// it. 0 and a reason for text that is not a move.
int ParseKi2Move(std::string_view* s, KI2_MOVE_TEXT* out, const char** fault);

// The move `text` names on `board` for its player, 同 meaning `lastTo`. Returns 1 with
// `move`; 2 when the only move it can name breaks the rules of play (its player's king left
// in check, a second pawn in a file, a pawn drop that mates): `move` is that move and
// `why` says what is wrong; 0 with `why` when it names no move or more than one.
int ResolveKi2Move(SyoBan* board, const KI2_MOVE_TEXT& text, int lastTo, MOVE_TE* move,
                   std::string* why);

// The KI2 text of a legal move on `board` (the position before it), with exactly the words
// needed: "▲５八金右", "△同　銀", "▲５五角打".
std::string Ki2MoveText(SyoBan* board, const MOVE_TE& move, int lastTo);

// The start of a KI2 move: ▲ △ ▽ ☗ ☖ (player 0 for ▲ ☗). -1 when `s` starts with none;
// `length` gets the bytes of the mark.
int Ki2MarkAt(std::string_view s, size_t* length);
