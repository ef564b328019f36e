#pragma once
// The small vocabulary every position-handling part speaks: square codes, piece codes, piece
// indices, players and the 16-byte move record, plus the piece direction table that every
// move and attack generator walks and the stable sorts used to order move lists.

#include <array>
#include <cstddef>
#include <cstdint>

// Players are plain ints: 0 is the lower side (moves toward row 2), 1 the upper side; the
// opponent of p is !p.

// Piece kinds (bits 0-3 of a piece code).
enum {
  FU = 1,    // pawn
  KYO = 2,   // lance
  KEI = 3,   // knight
  GIN = 4,   // silver
  KIN = 5,   // gold
  KAKU = 6,  // bishop
  HI = 7,    // rook
  OU = 8,    // king
  ISHI = 9,  // Go stone
};

constexpr unsigned char NARI_BIT = 0x10;   // promoted
constexpr unsigned char UPPER_BIT = 0x20;  // belongs to player 1

// Square-code values that are not board squares but carry a meaning.
constexpr unsigned char KOMA_POS_NONE = 0x0E;  // a piece index that is not in play
constexpr unsigned char NULL_POS = 0x1E;       // from and to of the null move
constexpr unsigned char STONE_FROM = 0xFF;     // from of a stone placement filled by the board
constexpr unsigned char STONE_SUPPLY_LOWER = 0xD9;
constexpr unsigned char STONE_SUPPLY_UPPER = 0xF9;

// Every stone on the board and in both supplies shares this index.
constexpr int STONE_INDEX = 50;

// The move record. Filled from the position before the move is made and cleared to zero first,
// so that two records compare as the two 32-bit words at offsets 0 and 8.
struct MOVE_TE {
  unsigned char from;  // origin square, hand code of a drop, supply code or STONE_FROM
  unsigned char to;    // destination square
  unsigned char zero1[2];
  int32_t index;          // piece index of the mover (STONE_INDEX for a stone)
  unsigned char type;     // code of the mover before the move
  unsigned char nari;     // 1 when the move promotes
  unsigned char capType;  // code that stood on `to`, 0 when empty
  unsigned char zero2;
  int32_t capIndex;  // index of the captured piece, 0 when none
};
static_assert(sizeof(MOVE_TE) == 16, "MOVE_TE is a 16-byte record");
static_assert(offsetof(MOVE_TE, index) == 4 && offsetof(MOVE_TE, type) == 8 &&
                  offsetof(MOVE_TE, capType) == 10 && offsetof(MOVE_TE, capIndex) == 12,
              "MOVE_TE field offsets are part of the record layout");

extern const MOVE_TE g_ZeroMove;  // no move
extern const MOVE_TE g_NullMove;  // the pass used by the search

// Direction table: one row per piece code 0x00-0x3F, 16 entries, ended by a zero entry. The low
// byte (signed) is the step; bits 8-11 equal to 0xA mark a sliding direction. Row order fixes
// the order in which moves and attacked squares are produced.
extern const int32_t (&s_nMoveWork)[64][16];

// The same table split for the generators' inner loops: each code's single steps, then its
// slides, each in table order (no row lists a slide before a step, so the order is the table's).
struct PIECE_STEPS {
  signed char step[8];
  signed char slide[4];
  unsigned char steps;
  unsigned char slides;
};
struct PIECE_STEP_TABLE {
  PIECE_STEPS of[64];
};
extern const PIECE_STEP_TABLE s_PieceSteps;

inline int MoveWorkStep(int32_t entry) { return static_cast<signed char>(entry & 0xFF); }
inline bool MoveWorkIsSlide(int32_t entry) { return ((entry >> 8) & 0xF) == 0xA; }

// How a piece of `code` reaches the square `step` away (step -34..34): 0 not at all, 1 by a
// single step, 2 along a slide (which also covers the adjacent square).
int StepAttack(int code, int step);

// 1 for a board square: rows 2-10, columns 1-9. Any byte may be asked, including the
// columns 0xA-0xF beside the board that records and generators can produce. Read from a table
// of the 256 bytes: the search asks it at every step of every scan, and one load costs less
// than the four comparisons.
inline constexpr auto s_BanInTable = [] {
  std::array<unsigned char, 256> in{};
  for (int sq = 0; sq < 256; ++sq)
    in[sq] = sq >= 0x21 && sq <= 0xA9 && (sq & 0x0F) != 0 && (sq & 0x0F) <= 9;
  return in;
}();
inline int Uty_IsBanIn(int sq) {
  return static_cast<unsigned>(sq) < 256u ? s_BanInTable[static_cast<unsigned>(sq)] : 0;
}
inline int Uty_KomaGetPlayerType(int code) { return (code >> 5) & 1; }
inline int Uty_KomaIsUpperType(int code) { return (code >> 5) & 1; }
inline int Uty_KomaIsLowerType(int code) { return (code & UPPER_BIT) ? 0 : 1; }
inline int Uty_DaiType2Pos(int code) { return (code & 0x2F) | 0xD0; }

// Stable, in place, quadratic: equal keys keep their generation order, which the search relies
// on as its tie-break.
void BSort(int* keys, int n);
void BubSort(int* keys, MOVE_TE* moves, int n, int* second);
void BubSortRev(int* keys, MOVE_TE* moves, int n, int* second);
