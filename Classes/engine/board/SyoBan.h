#pragma once
// One complete position: what stands on every square, which physical piece it is, what each
// player holds in hand and in stone supply, and, for every square and player, the list of that
// player's pieces attacking it (kept incrementally by every move, with an undo log per level).
//
// Three views of the same facts are kept in step on purpose: a byte per square code for fast
// scanning, a word per square code naming the physical piece, and a per-piece table of code and
// position. Hand piles are addressed like squares through their hand codes, so that picking a
// piece up works the same on the board and in the hand.
//
// Every array indexed by a square code has 256 entries, so any byte (including the 0xFF marker
// that records use) reads as "not a square" instead of past the end.

#include "engine/board/SyoCode.h"

class SyoHash;

// One logged change of an attack list.
struct KIKI_LOG {
  unsigned char sq;    // the attacked square
  unsigned char from;  // the attacker's square
  unsigned char code;  // the attacker's code
  unsigned char zero;
  int32_t player;
};
static_assert(sizeof(KIKI_LOG) == 8, "KIKI_LOG is an 8-byte record");

// Set-up record: ints 0-80 the board, row 2 first, columns 1-9 within a row; ints 81-88 the
// lower player's hand counts for kinds 1-8, ints 89-96 the upper player's.
constexpr int SETUP_SIZE = 97;

// Capacities of the attack maps. Reaching one is a fault of the caller; the board stops with a
// log line rather than write past the end.
constexpr int KIKI_LIST_MAX = 32;
constexpr int KIKI_LEVEL_MAX = 64;   // so at most 63 moves on top of the base level
constexpr int KIKI_LOG_MAX = 256;    // records of either kind per level
constexpr int DAI_LIST_WORDS = 128;  // word 0 the count, then up to 127 indices

class SyoBan {
 public:
  SyoBan();
  virtual ~SyoBan();

  SyoHash* hashLink = nullptr;  // set by the controller on the search board; never read here

  unsigned char ban[256];  // piece code on a square, count at a hand code, 0xFF elsewhere
  uint32_t banInfo[256];   // bits 0-7 index, 8-11 hand owner (2 neither), 12-19 pile code
  int32_t daiList[42][DAI_LIST_WORDS];  // by code & 0x2F: count, then indices in order added
  unsigned char komaType[64];           // current code of each piece index (50 is stone scratch)
  unsigned char komaPos[64];            // square, hand code or KOMA_POS_NONE

  int32_t kikiNum[2][256];                        // entries per (player, square)
  unsigned char kikiPos[2][256][KIKI_LIST_MAX];   // attacker squares
  unsigned char kikiType[2][256][KIKI_LIST_MAX];  // attacker codes
  unsigned char startBan[256];                    // `ban` when the game started
  KIKI_LOG kikiAddLog[KIKI_LEVEL_MAX][KIKI_LOG_MAX];
  KIKI_LOG kikiPullLog[KIKI_LEVEL_MAX][KIKI_LOG_MAX];
  int32_t kikiAddNum[KIKI_LEVEL_MAX];
  int32_t kikiPullNum[KIKI_LEVEL_MAX];
  int32_t kikiLevel;

  int32_t ouIndex[2];  // king index of each player: {2, 1}

  // Stone supplies as plain counts: stones on the board belong to nobody and either side may
  // capture them, so a supply can pass 255. `ban` at 0xD9/0xF9 mirrors the count, capped at
  // 255, for readers that only ask whether a supply is empty; the count itself is here.
  int32_t goDaiNum[2];

  // --- construction and set-up ---
  void BanInit();
  void BanClear();
  void KomaInit();
  void KomaAllClear();
  void SetOuIndex();
  // Lays out a set-up record and rebuilds the attack maps. Refuses (returns 0, board left as it
  // was) a record with a code that is no piece, more pieces of a kind than exist, a third king,
  // a king in hand, or a negative or impossible hand count. A missing king is allowed.
  int SetSituation(const int setup[SETUP_SIZE]);
  void Init_Hirate();
  void SetStartBan();
  void Copy(const SyoBan& other);
  // The even-game set-up record.
  static const int s_HirateSetup[SETUP_SIZE];

  // --- squares and hand piles ---
  // The piece index on a square; at a hand code the piece added last (0 for an empty pile); at
  // a stone supply STONE_INDEX while it holds a stone, else 0; 0xFF for any other code.
  int BanGetIndex(int sq) const;
  int BanGetType(int sq) const;
  int DaiPos2Type(int h) const;
  int DaiPos2Index(int h) const;
  int DaiType2Pos(int code) const;
  int KomaGetType2DaiPos(int code) const;
  int DaiType2Index(int code) const;
  int DaiCnt(int code) const;
  void DaiAdd(int i);
  int DaiPullIndex(int i);
  void GoDaiAdd(int i, int player);
  int GoDaiPull(int player);  // STONE_INDEX, or 0 with nothing changed when the supply is empty
  int GoDaiCnt(int player) const;

  // --- pieces ---
  void KomaGetIndexMinMax(int code, int* first, int* last) const;
  int KomaGetFree(int code) const;
  int KomaGetPlayer(int i) const;
  void KomaSetNari(int i, int on);
  void KomaChangePlayer(int i);

  // --- attack maps ---
  void KikiInit();
  void KikiClear();
  void KikiStackClear();
  void KikiCreate();
  // Squares attacked by a piece of `code` on sq, x-ray included; `out` holds 64 bytes.
  int KikiGenerater(int code, int sq, unsigned char* out) const;
  int KikiGeneraterLight(int code, int sq, unsigned char* out) const;
  void KikiAddData(int sq, int from, int code, int player);
  // Removes the first entry of exactly this attacker (square and code), if there is one.
  void KikiPullData(int sq, int from, int code, int player);
  void KikiDeleteData(int sq, int player, int pos, int n);
  void KikiAdd(int code, int sq);
  void KikiPull(int code, int sq);
  void KikiPush();
  void KikiPop();

  // --- move generation ---
  int MoveGenerater(int code, int sq, unsigned char* out) const;
  void SetMoveTe(MOVE_TE* move, int i, int to, int nari) const;
  int MoveAllGenerater(MOVE_TE* moves, int player);
  int MoveAllGenerater2(MOVE_TE* moves, int player);
  // MoveAllGenerater with the exact rule of shogi for pawn drops in place of IsUtifuTume:
  // a pawn drop is refused only when it really mates.
  int MoveAllGeneraterExact(MOVE_TE* moves, int player);
  static int GetAddDir(int a, int b);
  static int IsNear(int a, int b, int n);
  static int IsNearX(int a, int b, int n);
  static int IsNearY(int a, int b, int n);
  static int IsEnemyArea(int player, int sq, int wide);

  // --- legality and game-end tests ---
  static int IsMoveArea(int code, int sq);
  int IsNifu(int code, int sq) const;
  static int IsFuNari(int code, int to);
  static int IsNari(int code, int from, int to);
  static int IsNari2(int code, int from, int to);
  int IsUtifuTume(int code, int sq) const;
  // The rule of shogi itself: 1 when dropping this pawn on sq gives check and the defender has
  // no legal reply (every defence tried with full legality). The position is unchanged after.
  int IsUtifuTumeExact(int code, int sq);
  int IsPut(int code, int sq) const;
  int IsMove(const MOVE_TE& move, int player) const;
  int IsTumi(int player) const;
  // 1 when a piece put on sq (coming from `vacated`, or -1 for a drop) would belong to a group
  // with no liberty after the move: sq itself counts as filled and `vacated` as empty.
  int IsDeadPosition(int sq, int vacated = -1) const;
  void UpdateDeadPosition(int* out, int bytes) const;
  int _isCheck(int sq, int* visited, int filled = -1, int vacated = -1) const;
  void _RegistFreePosition(int sq, int* out, int count) const;

  // Whether player's king would stand attacked after the move (read from the real pieces, not
  // the attack lists). A side without a king on the board is never in check.
  int IsOuteAfter(const MOVE_TE& move, int player) const;
  // Whether the square is attacked by a real move of a piece of `by`.
  int IsAttacked(int sq, int by) const;

  // --- position key ---
  // Key of this position for `player` to move (complemented for player 1) and, when given,
  // both packed hand words; the keys are the position hash's.
  uint64_t CreateHash(int player, uint32_t* hands) const;

  // --- making and unmaking moves ---
  // Plays a record filled from the position before it; returns 1. Refuses (returns 0, nothing
  // changed) a record whose piece index or destination cannot be, and a stone placement from
  // an empty supply or onto an occupied square. With keepOwner set a capture goes to its former
  // owner's hand; the same flag must be passed to ReMove.
  int Move(const MOVE_TE& move, int keepOwner);
  // Takes back the last move played with this record; returns 1. A stone placement is never
  // taken back, and nothing is at the base level (no move open since KikiStackClear): both
  // are refused (returns 0) with nothing touched.
  int ReMove(const MOVE_TE& move, int keepOwner);
  void PullOut(int sq);
  void SetMove(int sq, int i);

 private:
  int GenerateAll(MOVE_TE* moves, int player, int flavour);
  void KikiRemoveAttacker(int from, int code);
  void KikiCutStale(int from, int code, const unsigned char* fresh, int n);
  void KikiRenew(int from, int code, const unsigned char* fresh, int n);
};

// When piece i stands on a board square, sets its code there and in the piece table; pieces in
// hand are left alone.
void ChangeKomaType(SyoBan* board, int i, int code);
