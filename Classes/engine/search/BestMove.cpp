/*
 * Maintains the two triangular move tables and reads them back as single moves or as text. The
 * paired set, get and text functions only choose a table; the shared helpers above them do the
 * work. A row is built from what the row below holds at that moment, so a node must record its
 * move after the child's search has filled that row. Both tables are globals shared by all
 * callers.
 */
#include "engine/search/BestMove.h"

#include <cstdio>
#include <cstring>

#include "engine/record/Kifu.h"

MOVE_TE g_BestMove[BEST_MOVE_RECORDS];
MOVE_TE g_BestTumeMove[BEST_MOVE_RECORDS];

static_assert(sizeof(g_BestMove) == 4096, "the best-move table is 4096 bytes");
static_assert(BEST_MOVE_STRIDE * (BEST_MOVE_PLY_MAX - 1) == BEST_MOVE_RECORDS - 1,
              "row 15 holds exactly the last record");

namespace {

bool IsZeroMove(const MOVE_TE& m) { return std::memcmp(&m, &g_ZeroMove, sizeof(MOVE_TE)) == 0; }

void SetRow(MOVE_TE* table, const MOVE_TE* move, int d) {
  if (!move || d < 0 || d >= BEST_MOVE_PLY_MAX) return;
  MOVE_TE* row = table + BEST_MOVE_STRIDE * d;
  row[0] = *move;
  // Row d has room for 16 - d moves; the line below fills the 15 - d after the move.
  if (d == BEST_MOVE_PLY_MAX - 1) return;
  // For d = 13 the row starts at record 221 and the one below at 238; the move plus two copied
  // records fill its three places. Row 15 returned earlier because no row lies below it.
  const MOVE_TE* below = table + BEST_MOVE_STRIDE * (d + 1);
  for (int k = 0; k <= 14 - d; ++k) row[k + 1] = below[k];
}

void GetRow0(const MOVE_TE* table, MOVE_TE* out, int i) {
  if (!out) return;
  *out = (i >= 0 && i < BEST_MOVE_PLY_MAX) ? table[i] : g_ZeroMove;
}

MOVE_TE FirstOfRow(const MOVE_TE* table, int ply) {
  return (ply >= 0 && ply < BEST_MOVE_PLY_MAX) ? table[BEST_MOVE_STRIDE * ply] : g_ZeroMove;
}

int Yomi(const MOVE_TE* table, char* text, int n, size_t capacity) {
  if (!text || capacity == 0) return 0;
  size_t used = strnlen(text, capacity);
  if (used >= capacity) return 0;  // not terminated inside its buffer: leave it alone
  if (n > BEST_MOVE_PLY_MAX) n = BEST_MOVE_PLY_MAX;
  int appended = 0;
  for (int i = 0; i < n; ++i) {
    if (IsZeroMove(table[i])) break;
    char move[KIFU_MOVE_TEXT_MAX] = {0};
    CKifu::MoveTe2KifuStr(table[i], move, 0);
    char entry[KIFU_MOVE_TEXT_MAX + 4];
    const int len = std::snprintf(entry, sizeof(entry), "[%s] ", move);
    // The entry is built aside, so one that does not fit leaves the text untouched. The + 1 is the
    // closing zero: with 4 of 10 bytes used, 5 characters fit and 6 do not.
    if (len < 0 || used + static_cast<size_t>(len) + 1 > capacity) break;
    std::memcpy(text + used, entry, static_cast<size_t>(len) + 1);
    used += static_cast<size_t>(len);
    ++appended;
  }
  return appended;
}

}  // namespace

void ClearMoveTe(MOVE_TE* move) {
  if (move) std::memset(move, 0, sizeof(*move));
}

void ClearBestMove() { std::memset(g_BestMove, 0, sizeof(g_BestMove)); }
void ClearBestTumeMove() { std::memset(g_BestTumeMove, 0, sizeof(g_BestTumeMove)); }

void SetBestMove(const MOVE_TE* move, int ply) { SetRow(g_BestMove, move, ply); }
void SetBestTumeMove(const MOVE_TE* move, int ply) { SetRow(g_BestTumeMove, move, ply); }

void GetBestMove(MOVE_TE* out, int i) { GetRow0(g_BestMove, out, i); }
void GetBestTumeMove(MOVE_TE* out, int i) { GetRow0(g_BestTumeMove, out, i); }

MOVE_TE GetDepthMove(int ply) { return FirstOfRow(g_BestMove, ply); }
MOVE_TE GetDepthTumeMove(int ply) { return FirstOfRow(g_BestTumeMove, ply); }

// Replaces the whole principal variation, so readers of g_BestMove then get the mating line.
void CopyTume2BestMove() { std::memcpy(g_BestMove, g_BestTumeMove, sizeof(g_BestMove)); }

int GetBestMoveYomi(char* text, int n, size_t capacity) {
  return Yomi(g_BestMove, text, n, capacity);
}
int GetBestTumeMoveYomi(char* text, int n, size_t capacity) {
  return Yomi(g_BestTumeMove, text, n, capacity);
}
