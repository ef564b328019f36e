#pragma once
// The search board: a position that the controller overwrites with a copy of the game board
// before every search, plus the work areas the searches run in. Everything is a fixed member,
// so a search allocates nothing; the object itself is large and lives on the heap.
//
// The evaluation lives here too: KomaValue_Move and KomaValue_ReMove, run right after every make
// and every unmake, keep material, piece-square sums, king safety and opening shape in step,
// so a leaf costs a few additions and one scan for a capture threat (NodeValue).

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
  // the position key rebuilt from scratch, the best-move record emptied, the game phase and
  // every evaluation term computed afresh.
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

  // --- evaluation ---
  // Values are told from player 0's side, a pawn worth 100. Every term is computed from scratch
  // at the root of a search (Value_Create) and then kept in step by KomaValue_Move and
  // KomaValue_ReMove around every make and unmake.
  static constexpr int SAFE_STACK_MAX = 16;  // safety pairs saved, one per move made on the root
  unsigned char ouPosRoot[2];  // king squares at the root: the pawn/lance/knight tables
  unsigned char ouPosNow[2];   // king squares now: the silver-to-rook tables
  int tableValueLow[2];        // piece-square sums of pawns, lances, knights
  int tableValueHigh[2];       // piece-square sums of silvers, golds, bishops, rooks
  int safeValue[2];            // king safety, each in its own side's favour
  int safeValueStack[SAFE_STACK_MAX][2];
  int firstValueStack[SAFE_STACK_MAX][2];  // opening shapes saved beside the safety pairs
  int tableValueStack[SAFE_STACK_MAX][4];  // piece-square sums (low, high) saved beside them
  int safeValueStackCount;
  int komaValue[2];    // material, hands and kings included
  int firstValue[2];   // opening shape; [0] in player 0's sign, [1] stored negated
  int fallValue[2];    // opening plan, each in its own side's sign
  int fallStyle = -1;  // the computer's opening plan for this game, -1 for none
  int prob_cnt[32];    // how often each probability rule fired, never read back

  // Keeps the plan within -1..9.
  void SetFallStyle(int style);

  // Material and piece-square terms.
  void ValueInit();
  int Value_Create();
  void KomaValue_Reset();
  void KomaValue_Move(const MOVE_TE& move);
  void KomaValue_ReMove(const MOVE_TE& move);
  int TableValue_GetTable(int code, int sq, int side) const;
  void TableValue_Add(int code, int sq);
  void TableValue_Pull(int code, int sq);
  void TableValue_ReCalc(int king0, int king1);
  void TableValue_Reset();
  void TableValue_Move(const MOVE_TE& move);
  void TableValue_ReMove(const MOVE_TE& move);
  int TableValue_GetNodeValue(int side) const;
  int Battle_Light(int sq, int side) const;
  int BattleValueLight(int side) const;
  // The pieces 1-40 of `owner` that stand on the board, as bits 0-39 (bit k for piece k + 1).
  static uint64_t PiecesOnBoard(const SyoBan& b, int owner);
  int KomaSimpleValue(int side) const;
  // The leaf value for `side` to move; alpha and beta do not change it.
  int NodeValue(int side, int alpha, int beta) const;

  // Opening plans.
  int FallTable_GetTableValue(int code, int sq) const;
  void FallTable_Reset();
  void FallTable_Move(const MOVE_TE& move);
  void FallTable_ReMove(const MOVE_TE& move);
  int FallTable_GetValue(int side) const { return fallValue[side & 1]; }
  int FallCalc(const MOVE_TE& move, int side, int atPly);

  // King safety, game phase, opening shape and bad shapes.
  int Safe_Calc(int kingSq, int player);
  int Safe_Value(int player) const { return safeValue[player & 1]; }
  void Safe_ReCalcCheck(int from, int to, int code);
  void SafeValue_StackPush();
  void SafeValue_StackPop();
  int SafeValue_Reset();
  void Progress_Reset();
  void SetProgressLevel(int level);
  int Progress_GetValue() const { return progressLevel; }
  void First_Value(int player);
  void First_Reset();
  void First_Check(const MOVE_TE& move);
  // The opening shapes saved by the last SafeValue_StackPush, taken back with it.
  void First_Restore();
  int BadStile(const MOVE_TE& move) const;

  // Realization probability of a move, read before it is made.
  uint32_t Prob_GetFlag(const MOVE_TE& move, int prevTo, int withAttacks) const;
  uint32_t Prob_CheckKiki(int player, int sq, int code, int isDrop) const;
  // The batch size the search passes last does not change the cost.
  float Prob_GetValue(uint32_t flags, const MOVE_TE& move, int batch = 0);
  void Prob_LogInit();
  // --- end of evaluation ---

  // --- mate solvers ---
  // Proof and disproof numbers run from 0 to TUME_INF, which stands for infinity. Sums of
  // finite numbers stop one below it, so only a true infinity reads as one.
  static constexpr int TUME_INF = 16380;
  static constexpr int TUME_FINITE_MAX = TUME_INF - 1;
  static constexpr int TUME_DEPTH_MAX = 32;  // work areas, one set per depth
  static constexpr int TUME_MOVE_MAX = 256;  // moves one node's list may hold
  static constexpr int TUME_PDS_DEPTH = 18;  // attacker nodes this deep count as refuted
  static constexpr int TUMERO_SLOTS = 32;
  static constexpr int HISSI_POOL = 128;
  static constexpr int HISSI_DEPTH_MAX = 11;
  static constexpr int HISSI_BUDGET = 5001;
  static constexpr int HISSI_MOVE_MAX = 1024;  // MOVE_LIST_MAX of the exact move lists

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
  // Nodes of every solve since the caller last zeroed it (a brinkmate search runs many).
  int64_t tumeNodeTotal = 0;
  // Node budget of the depth-first solver, -1 for none (the game's levels use none; the
  // command-line tool bounds its search for a shorter line with it).
  int64_t tumeNormalNodeLimit = -1;
  MOVE_TE tumeMoveWork[TUME_DEPTH_MAX][TUME_MOVE_MAX];
  int tumePnWork[TUME_DEPTH_MAX][TUME_MOVE_MAX];
  int tumeDnWork[TUME_DEPTH_MAX][TUME_MOVE_MAX];
  // Escape work: interposition targets of the current check, and per depth the drop squares
  // a defender node has already searched.
  unsigned char tumeTargetWork[96];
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
  // The defender's board moves (not the king's) onto one square that leave his king out of
  // check, in the order they are offered; returns how many were written (at most
  // 2 * KIKI_LIST_MAX).
  int move_regist(int square, MOVE_TE* moves);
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

  // Replay of a mate the table holds.
  uint64_t s_TumeroHashWork[TUMERO_SLOTS] = {};
  int s_TumeroDepth = 0;
  int Tumero_Check(int attacker, int slot);
  int Tumero_CheckLight(int attacker, int slot);
  int Tumero_Attack(uint64_t key, int depth);
  int Tumero_Defence(uint64_t key, int depth);

  // Brinkmate search. A MOVE_TREE node holds an attacker move whose children are the replies
  // it refutes, or a reply whose child is the attacker's answer.
  struct MOVE_TREE {
    unsigned char used;
    MOVE_TE move;
    MOVE_TREE* next;
    MOVE_TREE* child;
  };
  MOVE_TREE hissiTreePool[HISSI_POOL];
  MOVE_TREE hissiRoot;
  int hissiTreeCursor = 0;
  int hissiAttacker = 0;
  int hissiDefender = 1;
  int hissiDepth = 0;
  int hissiBudget = 0;
  int hissiNodes = 0;
  MOVE_TREE* hissiParent = nullptr;
  MOVE_TE hissiBestMove;
  // Set when a win was recorded without its proof (the pool ran dry): the win is not trusted.
  unsigned char hissiTreeLost = 0;
  // Room for every move of one side: the brinkmate generators list quiet moves too.
  MOVE_TE hissiMoveWork[HISSI_DEPTH_MAX][HISSI_MOVE_MAX];
  int hissiScoreWork[HISSI_DEPTH_MAX][HISSI_MOVE_MAX];
  void HissiClear();
  int Hissi_Check(int attacker, int maxDepth);
  void Hissi_SetAttacker(int p) {
    hissiAttacker = p;
    hissiDefender = 1 - p;
  }
  int Hissi_Attack(int depth);
  int Hissi_Defence(int depth);
  int Hissi_AttackLast(int n, const MOVE_TE& lastMove);
  int Hissi_AttackGenerater(int firstLevel, MOVE_TE* moves, int* scores);
  int Hissi_DefenceGenerater(MOVE_TE* moves, int* scores);
  int OuFreeValue(int p) const;
  MOVE_TREE* GetFreeTree();
  int Hissi_RootCheck(MOVE_TREE* root);
  int Hissi_TreeMax(MOVE_TREE* node);
  int Hissi_TreeMin(MOVE_TREE* list);
  void PrintHissiTree(const MOVE_TREE* node, int depth) const;

  // Whether two more moves fit the board's attack-map undo levels. Past them the board stops
  // the program, so every solver treats a node without room like one past its depth limit.
  bool RoomToMove() const { return kikiLevel + 2 < KIKI_LEVEL_MAX; }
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
  // Proof and disproof numbers the escape generator gives beside the replies of one ply.
  int escapeProof[THINK_PLY_MAX][MOVE_LIST_MAX];
  int escapeDisproof[THINK_PLY_MAX][MOVE_LIST_MAX];
  // Root mate checks made and mates found, at plies 0 and 1 (diagnostic).
  int rootTumiCheck[2] = {0, 0};
  int rootTumiFound[2] = {0, 0};
  // Answers of the root mate checks of this search, by position: the second iteration asks
  // again about the same positions, and a budgeted solve gives nothing new the second time.
  static constexpr int TUMI_MEMO_SIZE = 512;
  struct TUMI_MEMO {
    uint64_t key;
    uint32_t dai[2];
    int32_t attacker;  // -1: empty
    int32_t mate;
  };
  TUMI_MEMO tumiMemo[TUMI_MEMO_SIZE];
  int tumiMemoCount = 0;

  // Called after every finished iteration of the driver's search with its depth (whole plies
  // for the full-width search, tenths for the principal-variation search: 30, 40) and its
  // value from player 0's point of view. The best line is in g_BestMove at that moment.
  void (*iterationHook)(void* ctx, int depth, int value) = nullptr;
  void* iterationContext = nullptr;
  // The wall-clock checks between principal-variation iterations (2.0 s, 3.0 s). Off, every
  // machine and build searches the same tree.
  bool clockChecks = true;
  // The value of the driver's last finished search, player 0's point of view.
  int thinkValue = 0;
  // Nodes of the mate solves the driver and the root vetoes asked for since Clear.
  int64_t mateNodeCount = 0;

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
  // CheckKiki of a drop of `code` on every empty square at once, gathered from the pieces it
  // could bear on (`side` is the enemy of the dropping player).
  void DropSight(int code, int side, const unsigned char* squares, DROP_SIGHT* sight) const;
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
  DROP_SIGHT dropSight;
  // --- end of search ---
};
