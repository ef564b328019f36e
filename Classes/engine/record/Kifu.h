#pragma once
// The game record and its two text notations: KIF (Japanese, what people read and most GUIs
// write) and CSA (the computer-shogi protocol's notation). The record is one fixed buffer of
// 1024 records indexed by move number; every operation is static and works on it.
//
// Numbering: record k holds move k of the game, k from 1; record 0 is never a move (it reads as
// the zero move, so "the previous move" of move 1 is none). `g_nTurnCount` is the number of
// the next move to be recorded, so records 1 to g_nTurnCount - 1 are the game. Writers and
// readers all use this one base; a reader that loads a game leaves g_nTurnCount at the count
// of its moves plus one.

#include <cstdint>

#include "engine/board/SyoBan.h"

// One move of the game and the position it led to.
struct KIFU_RECORD {
  MOVE_TE move;
  uint64_t key;       // key of the position after the move, in its player-0 form
  uint32_t hand[2];   // hand words of player 0 and player 1 after the move
};
static_assert(sizeof(KIFU_RECORD) == 32, "a game record entry is 32 bytes");

constexpr int KIFU_RECORD_MAX = 1024;
extern KIFU_RECORD g_KifuWork[KIFU_RECORD_MAX];

// Longest text MoveTe2KifuStr writes, terminator included.
constexpr int KIFU_MOVE_TEXT_MAX = 64;
constexpr int KIFU_BAN_TEXT_MAX = 1024;

class CKifu {
 public:
  virtual ~CKifu() {}
  static CKifu* s_pInst;

  // --- the record buffer ---
  static void ClearData(int n);
  // Both refuse (return 0) an index outside the buffer: record 0 is not a move either.
  static int RecordMoveTe(const MOVE_TE& move, int i);
  static int RecordKifuHash(int i, uint64_t key, uint32_t hand0, uint32_t hand1);
  static void GetMoveTe(MOVE_TE* move, int i);
  // Moves in the record (g_nTurnCount - 1, kept inside the buffer).
  static int RecordedMoves();

  // --- texts ---
  // `dst` holds at least KIFU_MOVE_TEXT_MAX bytes. n > 0 prefixes the move number and lets
  // 同 refer to record n - 1.
  static void MoveTe2KifuStr(const MOVE_TE& move, char* dst, int n);
  static void MoveTe2CsaKifuStr(const MOVE_TE& move, char* dst, int seconds);
  // CSA dump of a `ban` array into one shared buffer that the next call overwrites.
  static const char* PrintBan(const unsigned char* ban);
  static const char* PrintDai(const unsigned char* ban);
  // The game board of the controller; an empty text when there is none.
  static const char* PrintBan();

  // --- squares and names ---
  static void Pos2StrPos(int square, char* dst);  // KIF square, at least 7 bytes
  static int DataPos2CsaPos(int square);          // 0x83 -> 77; 0 for a hand or off the board
  static int CSAPos2DataPos(int n);               // 77 -> 0x83; 0 for 0 and anything else
  static const char* GetType2StrName(int code);
  static int GetCSAName2DataType(const char* text);
  static int GetKifName2DataType(const char* text);
  static int KanjiNum2Int(const char* text);
  static int KifNum2IntNum(const char* text, int* len);

  // --- single moves ---
  static void CsaStr2MoveTe(const char* text, MOVE_TE* move, const SyoBan& ban);
  static int Kisen2MoveTe(const SyoBan& ban, int from, int to, int player, MOVE_TE* move);

  // --- files (defined with the readers and writers) ---
  // Writes the controller's game. Returns 1, or 0 (with a log line) when the file cannot be
  // written or the game holds a stone placement, which no record format can carry.
  static int Kifu2CsaFile(const char* path);
  // Read a whole game into `ban` (left at the start position) and the record, and set the
  // turn globals and the clock. On any fault nothing changes; the reason is logged and kept
  // in KifuLastError(). Return 1 or 0.
  static int CsaFile2Kifu(const char* path, SyoBan* ban);
  static int KifFile2Kifu(const char* path, SyoBan* ban);
};
