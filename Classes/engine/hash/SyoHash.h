#pragma once
// The identity of a shogi position for the searches: a 64-bit Zobrist key of the pieces on the
// board and, kept apart from it, one 32-bit hand word per player. Hands stay out of the key on
// purpose: the same board with different hands shares a key and a table slot, and the hand
// words, written in unary (a count n is the n lowest bits of the kind's field), compare with a
// single AND, so "at least as many of every kind" is as cheap to ask as "the same".
//
// The key stored is the key with player 0 to move; with player 1 to move it is the bitwise
// complement. The same object owns the transposition table and the mate table (about 18 MB,
// allocated once with the singleton) and a short history stack of keys for the mate solvers.
//
// Keys are drawn from the process-wide Mersenne Twister reseeded with 7, so every run draws
// the same keys; a slot marker keeps any two board keys out of one transposition slot.

#include <cstddef>
#include <cstdint>

#include "engine/board/SyoCode.h"

class SyoBan;

// Transposition-table flag bits.
constexpr uint32_t HASH_FLAG_NULL_WINDOW = 0x01;  // null-window value or ply 0/1; never cuts
constexpr uint32_t HASH_FLAG_ALL = 0x02;          // every move searched, no cut-off
constexpr uint32_t HASH_FLAG_MIN_CUT = 0x04;      // cut at a minimising node: upper bound
constexpr uint32_t HASH_FLAG_MAX_CUT = 0x08;      // cut at a maximising node: lower bound
constexpr uint32_t HASH_FLAG_PATH = 0x10;         // the position is on the current search path
constexpr uint32_t HASH_FLAG_WIDE = 0x20;         // more than five moves looked at near the root
constexpr uint32_t HASH_FLAG_FULL_WIDTH = 0x40;   // stored by the full-width search; never cuts
constexpr uint32_t HASH_FLAG_NO_CUT = 0x3D1;      // any of these forbids a value cut-off

// Mate-table states.
enum { TUME_NONE = 0, TUME_PROVED = 1, TUME_DISPROVED = 2, TUME_UNKNOWN = 3 };

constexpr int HASH_TABLE_BITS = 18;
constexpr uint32_t HASH_TABLE_SIZE = 1u << HASH_TABLE_BITS;
constexpr int HASH_REHASH_COUNT = 16;
constexpr int HASH_STACK_MAX = 64;

// One transposition-table slot.
struct HASH_ENTRY {
  uint64_t key;     // Hash_Get(player) of the stored position; 0 marks an empty slot
  uint32_t dai[2];  // both hand words when stored
  uint32_t move;    // packed best or refuting move, 0 for none
  int32_t value;    // player 0's point of view
  float depth;      // remaining depth of the search that stored it, never negative
  uint32_t flag;
};

// One mate-table slot; the per-side fields are indexed by the side the caller names.
struct TUME_ENTRY {
  uint64_t key;
  uint32_t dai[2];
  uint32_t move[2];
  uint16_t proof[2];
  uint16_t disproof[2];
  uint8_t state[2];
};

class SyoHash {
 public:
  static SyoHash* s_pInst;

  // Statistics, counted for diagnostics and never read back by the engine.
  static int s_HashHit;
  static int s_HashError;
  static int s_HashRegist;
  static int s_HashNewRegist;
  static int s_HashRealError;

  // The singleton: Create returns the existing one when there is one.
  static SyoHash* Create();
  static void Delete();

  SyoBan* board = nullptr;  // the position hashed now
  uint64_t baseKey = 0;     // key of the empty board
  uint64_t hashKey = 0;     // key of the attached board with player 0 to move
  uint32_t daiBit[2] = {0, 0};

  HASH_ENTRY hashTbl[HASH_TABLE_SIZE];
  TUME_ENTRY tumeTbl[HASH_TABLE_SIZE];

  // Every 6-bit code and every byte square has a key, zero where none is drawn, so no code or
  // square of a record reads outside the table.
  uint64_t banKey[64][256];
  uint64_t reHashKey[HASH_REHASH_COUNT];

  uint64_t stackKey[HASH_STACK_MAX];
  uint32_t stackDai[2][HASH_STACK_MAX];
  int stackCount = 0;

  // --- keys and hand words ---
  // Zeroes the state and the counters, empties both tables and the stack, draws every key.
  // The board to hash should be attached first: keys are drawn for its board squares.
  void HashInit();
  uint64_t GetBanHash(int code, int square) const;
  static uint32_t GetDaiBit(int code, int count);
  static uint32_t GetClearBit(int code);
  static void SetDaiBit2(uint32_t* word, int code, int count);
  void SetDaiBit(int code, int count);

  uint64_t Hash_Get(int player) const { return player == 0 ? hashKey : ~hashKey; }
  uint32_t Hash_GetDaiCnt(int player) const { return daiBit[player != 0]; }

  // Bracket every board make: Hash_Move before it (it reads the hand counts as they are before
  // the move), Hash_ReMove after the unmake. `flag` is the board's keep-owner flag.
  void Hash_Move(const MOVE_TE* move, int flag, uint64_t* delta);
  void Hash_ReMove(const MOVE_TE* move, int flag, uint64_t* delta);

  // Key and hand words of the attached board, or of any board with these keys. A stone on the
  // board counts by its square alone (banKey[ISHI][square]), as in the incremental update.
  void CreateHash(uint64_t* key, uint32_t* hands) const;
  static void CreateHash(const SyoBan* ban, uint64_t* key, uint32_t* hands);
  void HashEntryMake();

  // 1 equal; 3 a contained in b; 4 b contained in a; 2 neither.
  static int Hash_CheckNear(uint32_t a, uint32_t b);

  // --- history stack of the current line ---
  void Hash_StackClear();
  // Refused (returns 0, nothing stored) when the stack is full.
  int Hash_StackPush(int player);
  void Hash_StackPop(int player);
  int Hash_IsStack(int player) const;
  int HashIsNearStack(int handOwner, int player) const;

  // --- transposition table ---
  HASH_ENTRY* Hash_GetEntry(int player, int mode);
  HASH_ENTRY* Hash_GetSameEntry(int player);
  int Hash_NodeValue(int player) const;
  int Hash_Exist(int alpha, int beta, float depth, int player);
  void Hash_RecordValue(const MOVE_TE* move, int value, float depth, int arg);
  void Hash_RecordFlag(int player, uint32_t bits);
  void Hash_ClearFlag(int player, uint32_t bits);
  int Hash_CheckFlag(int player, uint32_t bits);
  int Hash_CheckHorizon(int player);
  int Hash_GetBestMove(int player, uint32_t* move, bool anyHand);
  int Hash_GetSortValue(int player);
  static uint32_t Hash_MoveTe2Move(const MOVE_TE* move);
  int Hash_Move2MoveTe(uint32_t packed, MOVE_TE* move) const;
  // Asks the cache for the transposition slots of the attached position with either player to
  // move: a search asks for them as soon as it enters the position a move leads to, and the
  // board's own make can run while they load.
  void Hash_Prefetch() const {
    __builtin_prefetch(&hashTbl[TblSlot(hashKey)]);
    __builtin_prefetch(&hashTbl[TblSlot(~hashKey)]);
  }
  static uint32_t TblSlot(uint64_t key) {
    return (static_cast<uint32_t>(key) >> 8) & (HASH_TABLE_SIZE - 1);
  }

  // --- mate table ---
  TUME_ENTRY* Hash_GetTumeEntry(uint64_t key);
  void Hash_TumeRecordValue(int side, int player, uint32_t result, const MOVE_TE* move);
  int Hash_TumeExist(int side, int player, int* proof, int* disproof);
  int Hash_CheckNearTumeExist(int side, int player);
  int Hash_NearTumeExist(int side, int player, int* proof, int* disproof);
  uint32_t TumeSlot(uint64_t key, int probe) const;
  // Asks the cache for the first slot a lookup of `key` reads, so that lookups gathered in a
  // list wait for their misses together rather than one after another.
  void Hash_TumePrefetch(uint64_t key) const {
    const char* slot = reinterpret_cast<const char*>(&tumeTbl[key & (HASH_TABLE_SIZE - 1)]);
    __builtin_prefetch(slot);
    __builtin_prefetch(slot + sizeof(TUME_ENTRY) - 1);
  }
  static uint32_t TumeResult(int state, int proof, int disproof) {
    return (static_cast<uint32_t>(state & 0xF) << 28) |
           (static_cast<uint32_t>(proof & 0x3FFF) << 14) | static_cast<uint32_t>(disproof & 0x3FFF);
  }

  // --- clearing ---
  void Hash_TblClear();
  void Hash_TumeTblClear();
  void HashClear();

 private:
  SyoHash() = default;
  ~SyoHash() = default;
  // The tables are probed at random: the object is laid on large pages where the system offers
  // them, so a probe costs one cache miss and not also a page-table walk.
  static void* operator new(std::size_t bytes);
  static void operator delete(void* p);
  void DrawKeys();
  void HashUpdate(const MOVE_TE* move, int flag, uint64_t* delta, int making);
  void TumeWrite(TUME_ENTRY* e, uint64_t key, int side, uint32_t result, const MOVE_TE* move);
  bool SameHands(const uint32_t dai[2]) const;
};
