#pragma once
// The search board: a position that the controller overwrites with a copy of the game board
// before every search, plus the work areas the searches run in. Everything is a fixed member,
// so a search allocates nothing; the object itself is large and lives on the heap.
//
// The material and table terms of the evaluation are kept in step by KomaValue_Move and
// KomaValue_ReMove around every make and unmake. Until the evaluation exists they keep nothing
// (the search board has no evaluation state yet), and nothing here scores a position.

#include <atomic>
#include <cstdint>

#include "engine/board/Perft.h"
#include "engine/board/SyoBan.h"

class SyoOpening;

constexpr int THINK_PLY_MAX = 16;
// One ply's list holds every move of one side: the richest positions have close to 600.
constexpr int THINK_MOVE_MAX = MOVE_LIST_MAX;
constexpr int THINK_BAD_MOVE_MAX = 8;

// Diagnostic counters of the searches, never read back.
extern int all_cut;
extern int s_Failed;
extern int s_SerchNumber[32];

class SyoThink : public SyoBan {
 public:
  SyoThink();
  ~SyoThink() override;

  int cpuLevel[2] = {0, 0};  // computer strength per player; the driver reads entry 1
  int researchCount = 0;     // null-window re-searches of the current search
  MOVE_TE moveList[THINK_PLY_MAX][THINK_MOVE_MAX];
  MOVE_TE killerMove[THINK_PLY_MAX];
  MOVE_TE firstBestMove[2];
  unsigned char firstBestSet[2] = {0, 0};
  MOVE_TE badMove[THINK_BAD_MOVE_MAX];
  int badMoveCount = 0;
  int progressLevel = 0;
  MOVE_TE pathMove[THINK_PLY_MAX];
  int ply = 0;
  int64_t nodeCount = 0;  // moves made by the principal-variation search
  SyoOpening* openingBook = nullptr;

  // Raised from outside (another thread may raise it: the USI engine's input thread, a
  // deadline) to end the running search or mate solve at once. Every search and solver polls
  // it; nothing clears it but the one who raised it, through ClearStop().
  std::atomic<bool> stopRequest{false};
  void RequestStop() { stopRequest.store(true, std::memory_order_relaxed); }
  void ClearStop() { stopRequest.store(false, std::memory_order_relaxed); }
  bool StopRequested() const { return stopRequest.load(std::memory_order_relaxed); }

  // No opening book, then Clear.
  void Init();
  // Empties the per-search work: move lists, killer and first-best moves, the path.
  void Clear();
  // Prepares a search from the current position: counters and path cleared, attack maps and
  // the position key rebuilt from scratch, the best-move record emptied.
  void ThinkClearWork();
  // Empties the history stack; bit 0 also empties the mate table. The transposition table
  // survives between moves on purpose.
  void ThinkDataClear(int flags);

  // Replaces the book by one over the comma-separated list of record files; an empty or
  // missing list leaves the search board without a book.
  void SetOpeningBook(const char* list);
  // The book move for the current position: always 0 (none) for now.
  int OpeningBook();

  void ThreadThink_Init() {}
  void ThreadThink_ClearWork() {}

  // Incremental evaluation terms, kept by the evaluation; no terms exist yet.
  void KomaValue_Move(const MOVE_TE& move);
  void KomaValue_ReMove(const MOVE_TE& move);

  // --- evaluation ---
  // --- end of evaluation ---

  // --- mate solvers ---
  // Proof and disproof numbers run from 0 to TUME_INF, which stands for infinity. Sums of
  // finite numbers stop one below it, so only a true infinity reads as one.
  static constexpr int TUME_INF = 16380;
  static constexpr int TUME_FINITE_MAX = TUME_INF - 1;
  static constexpr int TUME_DEPTH_MAX = 32;    // work areas, one set per depth
  static constexpr int TUME_MOVE_MAX = 256;    // moves one node's list may hold
  static constexpr int TUME_PDS_DEPTH = 18;    // attacker nodes this deep count as refuted

  int tumeAttacker = 0;
  int tumeDefender = 1;
  int tumeDepth = 0;
  int64_t tumeNodeCount = 0;
  int64_t tumeNodeLimit = -1;  // -1: no limit
  unsigned char tumeAbort = 0;
  // Set when a node of this solve was refuted by a cut rather than by the rules: the depth
  // limit, a repetition or a dominated position on the line, or a stop. A disproof that used
  // one proves nothing.
  unsigned char tumeCut = 0;
  // Escapes the last escape generation left out because the table knows they are mated:
  // a defender whose every escape is so is mated, also after a pawn drop.
  int tumeEscapeMated = 0;
  MOVE_TE tumeMoveWork[TUME_DEPTH_MAX][TUME_MOVE_MAX];
  int tumePnWork[TUME_DEPTH_MAX][TUME_MOVE_MAX];
  int tumeDnWork[TUME_DEPTH_MAX][TUME_MOVE_MAX];
  // Escape work: interposition targets of the current check and the marks that keep each
  // target and each drop square once.
  unsigned char tumeTargetWork[96];
  unsigned char tumeSquareMark[256];
  unsigned char tumeDropMark[TUME_DEPTH_MAX][256];

  void SetAttacker(int p) {
    tumeAttacker = p;
    tumeDefender = 1 - p;
  }
  // Empties the mate lists and the escape work.
  void TumeWorkClear();

  int Tume_ResolvePDS(int attacker, int64_t nodeLimit, int timeLimit, int verbose);
  int Tume_PDSMax(int* proof, int* disproof, int dropSquare);
  int Tume_PDSMin(int* proof, int* disproof, int pawnDrop);
  int MoveOuteGenerater(MOVE_TE* moves, int* proofs, int* disproofs);
  int MoveEscapeGenerater(MOVE_TE* moves, int* proofs, int* disproofs, int keepRefuted);
  int IsSetTume(const MOVE_TE& move, int* proof, int* disproof);
  int IsSetEscape(const MOVE_TE& move, int* proof, int* disproof);
  // The defender's board moves (not the king's) onto one square, appended after the n moves
  // already listed; returns the new count, or -1 for a known refutation.
  int move_regist(int square, MOVE_TE* moves, int* proofs, int* disproofs, int* n,
                  int keepRefuted);
  void CheckTargetPos(int king, unsigned char* squares, int* count, int* dropFlag);
  int CheckMyTumi(const MOVE_TE& move, int attacker) const;
  static bool compute_value2(int code) {
    return (code & 0x1F) == KYO || (code & 0x07) == 6 || (code & 0x07) == 7;
  }
  static bool compute_value(int code) { return compute_value2(code); }
  static int PDnMin(const int* numbers, int n);
  static int PDnSum(const int* numbers, int n);
  int PnSum(const MOVE_TE* moves, const int* proofs, int n);
  int _PnSum(const MOVE_TE* moves, const int* proofs, int n, const int* pending, int m) const;
  int _DnMin(const MOVE_TE* moves, const int* disproofs, int n, const int* pending, int m) const;
  static int SelectChild(const int* first, const int* second, int n, int floor,
                         const MOVE_TE* moves, const int* pending, int m);

  // Depth-first solver over odd depths and the eight budgets.
  int Tume_Resolve(int attacker, int level);
  int Tume_NormalResolve(int attacker, int maxDepth, int flag);
  int Tume_NormalMax(int depth, int* proof, int* disproof, int dropSquare);
  int Tume_NormalMin(int depth, int* proof, int* disproof, int pawnDrop);

  // One make or unmake of the solvers: the key, then the board.
  void TumeMake(const MOVE_TE& move, int keepOwner);
  void TumeUnmake(const MOVE_TE& move, int keepOwner);
  // --- end of mate solvers ---

  // --- search ---
  // Generated-move bits of one node: (nari ? 3240 : 0) + (index - 1) * 81 + square, so a
  // move offered by an early stage is never offered again by a later one.
  static constexpr int MOVED_BIT_COUNT = 6480;
  static constexpr int MOVED_BIT_WORDS = (MOVED_BIT_COUNT + 31) / 32;
  uint32_t movedBit[THINK_PLY_MAX][MOVED_BIT_WORDS];

  // One legal move of the side to move (g_nTurn), drawn at random among all of them under the
  // exact rules; 0, with the zero move written, when the side has none.
  int CreateRandamMove(MOVE_TE* move);
  // --- end of search ---
};
