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
#include "engine/search/SearchWork.h"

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
  // --- end of mate solvers ---

  // --- search ---
  // Generated-move bits of one node: (nari ? 3240 : 0) + (index - 1) * 81 + square, so a
  // move offered by an early stage is never offered again by a later one.
  static constexpr int MOVED_BIT_COUNT = 6480;
  static constexpr int MOVED_BIT_WORDS = (MOVED_BIT_COUNT + 31) / 32;
  uint32_t movedBit[THINK_PLY_MAX][MOVED_BIT_WORDS];
  // Proof and disproof numbers the escape generator gives beside the replies of one ply.
  int escapeProof[THINK_PLY_MAX][MOVE_LIST_MAX];
  int escapeDisproof[THINK_PLY_MAX][MOVE_LIST_MAX];
  // Root mate checks made and mates found, at plies 0 and 1 (diagnostic).
  int rootTumiCheck[2] = {0, 0};
  int rootTumiFound[2] = {0, 0};

  // Called after every finished iteration of the driver's search with its depth (whole plies
  // for the full-width search, tenths for the principal-variation search: 30, 40) and its
  // value from player 0's point of view. The best line is in g_BestMove at that moment.
  void (*iterationHook)(void* ctx, int depth, int value) = nullptr;
  void* iterationContext = nullptr;
  // The wall-clock checks between principal-variation iterations (2.0 s, 3.0 s). Off, every
  // machine and build searches the same tree.
  bool clockChecks = true;

  // The computer's move for the player to move (g_nTurn) at the level cpuLevel[1]: 3 when it
  // comes from the mate solver, 1 otherwise. The caller has run ThinkClearWork and
  // ThinkDataClear(1). The move is always one LegalMoveAll lists; the zero move when the side
  // has no legal move at all.
  int Think(MOVE_TE* move);
  // Levels 3 and 4: the full-width search to depth 3, then principal-variation iterations at
  // depth 3.0 (and 4.0 with `second`).
  int pvsSerch(int turn, int second);

  // Full-width alpha-beta, iterated from depth 1 to `depth`; the third argument is unused.
  int AllSerch(int turn, int depth, int flag);
  int ab_max(int alpha, int beta, int depth);
  int ab_min(int alpha, int beta, int depth);

  // Principal-variation search with staged generation and fractional depths.
  int PVS_max(int alpha, int beta, float depth, const SERCH_WORK* work);
  int PVS_min(int alpha, int beta, float depth, const SERCH_WORK* work);
  int MoveSelectGenerater(int player, float depth, int examined, CREATE_INDEX* index);
  int IsRootTumiCheck(const MOVE_TE& move, int attacker);
  int IsBadMove(int atPly, const MOVE_TE& move) const;

  // --- ordering generators: each appends moves of `player`, skipping and setting bits ---
  static int MovedBitOf(int index, int to, int nari);
  static int IsMovedBit(const uint32_t* bits, int index, int to, int nari);
  static void SetMovedBit(uint32_t* bits, int index, int to, int nari);
  // Appends `move` when its bit is clear (and, with `check`, IsMove accepts it); sets the bit.
  int AddMove(const MOVE_TE& move, MOVE_TE* list, int* count, uint32_t* bits, int player,
              int check);
  void set_move_te(int from, int to, MOVE_TE* list, int* count, uint32_t* bits, int player,
                   int check);
  void set_hash_move(const MOVE_TE& move, MOVE_TE* list, int* values, int* count, int n,
                     int player);
  static int regist(int score, ETC_WORK* bucket, int candidate, int n);
  int CheckKiki(const MOVE_TE& move, int side, uint32_t* flags, const unsigned char* squares) const;
  int BattleLightValue(int square, int code) const;

  int MoveCreate_Escape(MOVE_TE* list, uint32_t* bits, int player);
  int MoveCreate_HashBest(MOVE_TE* list, uint32_t* bits, int player);
  int MoveCreate_HashBestN(MOVE_TE* list, uint32_t* bits, int player, int n);
  int MoveCreate_BeforeGet(MOVE_TE* list, uint32_t* bits, int player);
  int MoveCreate_AbsGet(MOVE_TE* list, uint32_t* bits, int player);
  int MoveCreate_ForceMove(MOVE_TE* list, uint32_t* bits, int player);
  int MoveCreate_OtherMove(MOVE_TE* list, uint32_t* bits, int player);
  int MoveCreate_BigGetEscape(MOVE_TE* list, uint32_t* bits, int player, float depth);
  int MoveCreate_Tesuzi(MOVE_TE* list, uint32_t* bits, int player);
  int MoveCreate_Attack(MOVE_TE* list, uint32_t* bits, int player);
  int MoveCreate_Defence(MOVE_TE* list, uint32_t* bits, int player);
  int MoveCreate_OuteNoDamage(MOVE_TE* list, uint32_t* bits, int player, float depth);
  int MoveCreate_OuteDamage(MOVE_TE* list, uint32_t* bits, int player, float depth);
  int MoveCreate_KikiCut(MOVE_TE* list, uint32_t* bits, int player);
  int MoveCreate_Etc(MOVE_TE* list, uint32_t* bits, int player, int cap, float depth);
  int MoveCreate_All(MOVE_TE* list, uint32_t* bits, int player, int cap, float depth);
  // The null move as a candidate, once per node.
  int MoveCreate_Null(MOVE_TE* list, uint32_t* bits);

  // --- root filters, random move and the plain search ---
  void ClearBadMoveWork();
  // Marks root moves of `player` that lead back to a position of the game (records 1 to
  // g_nTurnCount - 1) and stores their verdicts in the transposition table.
  void DeleteBadMove(int player, int withRepetition, int value);
  // One legal move of the side to move (g_nTurn), drawn at random among all of them under the
  // exact rules; 0, with the zero move written, when the side has none.
  int CreateRandamMove(MOVE_TE* move);
  // Iterative alpha-beta over the ordering generators; depth is held to the ply arrays.
  int NormalSerch(int turn, int depth, int flag);
  int ab_normal_max(int alpha, int beta, int depth);
  int ab_normal_min(int alpha, int beta, int depth);

  // The replies of one ply when the generators find none: every legal move under the exact
  // rules, so a node never scores a loss while a legal move exists.
  int LegalFallback(MOVE_TE* list, int player);
  // Makes and unmakes a move on the board, the hash and the evaluation.
  void MakeMove(const MOVE_TE& move);
  void UnmakeMove(const MOVE_TE& move);
  // The king-capture test of every node: when `player` attacks the other king, the capture.
  int KingCapture(int player, MOVE_TE* capture, int allowPromotion) const;
  bool IsLegalRootMove(const MOVE_TE& move, int player);
  // Rebuilds a remembered move against this board (a drop by the first piece of its pile):
  // 0 when its piece no longer stands there or IsMove refuses it.
  int RefreshMove(const MOVE_TE& remembered, int player, MOVE_TE* out) const;
  // Whether a piece of `code` on `to` would attack `target`, with `from` vacated.
  int ReachesAfter(int code, int from, int to, int target) const;
  // Scratch of the generators that reorder or score (never used across a recursive call).
  MOVE_TE orderWork[MOVE_LIST_MAX];
  ETC_CANDIDATE etcWork[MOVE_LIST_MAX];
  // --- end of search ---
};
