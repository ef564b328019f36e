/*
 * Builds the piece direction table at compile time and supplies the sorts that order move lists.
 * One row list, kRows, feeds three constants: the raw table indexed by piece code, the same
 * entries split into steps and slides, and a lookup from code and offset to the kind of reach. A
 * change to a row therefore alters all three together, and its entry order carries through to the
 * first two. The sorts share one template that moves parallel arrays in step with their keys.
 */
#include "engine/board/SyoCode.h"

const MOVE_TE g_ZeroMove = {};
const MOVE_TE g_NullMove = {NULL_POS, NULL_POS, {0, 0}, 0, 0, 0, 0, 0, 0};

namespace {

// A sliding entry keeps the step in its low byte, 0xA in bits 8-11 and the step's sign in every
// other bit, so -16 reads 0xFFFFFAF0 and +16 reads 0x00000A10.
constexpr int32_t S(int step) {
  return step < 0
             ? static_cast<int32_t>(0xFFFFF000u | 0xA00u | (static_cast<uint32_t>(step) & 0xFFu))
             : static_cast<int32_t>(0xA00 | step);
}

// Entries left out of an initialiser are zero, and that zero ends the row for its readers, so a
// row needs at least one unused entry.
struct Row {
  int code;
  int32_t steps[16];
};

// Rows in the order the generators must walk them; unlisted codes (stones, promoted gold and
// king codes, empty) have no moves.
constexpr Row kRows[] = {
    {0x01, {-16}},
    {0x02, {S(-16)}},
    {0x03, {-33, -31}},
    {0x04, {-15, -16, -17, +15, +17}},
    {0x05, {-15, -16, -17, -1, +1, +16}},
    {0x11, {-15, -16, -17, -1, +1, +16}},
    {0x12, {-15, -16, -17, -1, +1, +16}},
    {0x13, {-15, -16, -17, -1, +1, +16}},
    {0x14, {-15, -16, -17, -1, +1, +16}},
    {0x06, {S(-17), S(-15), S(+15), S(+17)}},
    {0x26, {S(-17), S(-15), S(+15), S(+17)}},
    {0x07, {S(-16), S(-1), S(+1), S(+16)}},
    {0x27, {S(-16), S(-1), S(+1), S(+16)}},
    {0x08, {-17, -16, -15, -1, +1, +15, +16, +17}},
    {0x28, {-17, -16, -15, -1, +1, +15, +16, +17}},
    {0x16, {-16, -1, +1, +16, S(-17), S(-15), S(+15), S(+17)}},
    {0x36, {-16, -1, +1, +16, S(-17), S(-15), S(+15), S(+17)}},
    {0x17, {-17, -15, +15, +17, S(-16), S(-1), S(+1), S(+16)}},
    {0x37, {-17, -15, +15, +17, S(-16), S(-1), S(+1), S(+16)}},
    {0x21, {+16}},
    {0x22, {S(+16)}},
    {0x23, {+33, +31}},
    {0x24, {+15, +16, +17, -15, -17}},
    {0x25, {+15, +16, +17, +1, -1, -16}},
    {0x31, {+15, +16, +17, +1, -1, -16}},
    {0x32, {+15, +16, +17, +1, -1, -16}},
    {0x33, {+15, +16, +17, +1, -1, -16}},
    {0x34, {+15, +16, +17, +1, -1, -16}},
};

struct Table {
  int32_t rows[64][16];
  constexpr Table() : rows() {
    for (const Row& r : kRows)
      for (int k = 0; k < 16; ++k) rows[r.code][k] = r.steps[k];
  }
};

constexpr Table kTable;

constexpr PIECE_STEP_TABLE SplitSteps() {
  PIECE_STEP_TABLE t{};
  for (const Row& r : kRows) {
    PIECE_STEPS& p = t.of[r.code];
    // Stopping at the zero matters: it would otherwise count as a single step of 0, onto the
    // piece's own square.
    for (int k = 0; k < 16 && r.steps[k] != 0; ++k) {
      const int32_t e = r.steps[k];
      // The cast restores the sign: -33 is stored as 0xFFFFFFDF, whose low byte 0xDF reads back as
      // -33.
      const auto step = static_cast<signed char>(e & 0xFF);
      if (((e >> 8) & 0xF) == 0xA)
        p.slide[p.slides++] = step;
      else
        p.step[p.steps++] = step;
    }
  }
  return t;
}

struct Reach {
  // Offsets -34..34 are shifted by 34 to index 0..68.
  unsigned char by[64][69];
  constexpr Reach() : by() {
    for (const Row& r : kRows)
      for (int k = 0; k < 16 && r.steps[k] != 0; ++k) {
        int32_t e = r.steps[k];
        int step = static_cast<signed char>(e & 0xFF);
        bool slide = ((e >> 8) & 0xF) == 0xA;
        if (!slide) {
          by[r.code][step + 34] = 1;
          continue;
        }
        // A slide reaches every multiple of its step; only those within one or two squares
        // matter to the callers, who walk the line themselves.
        by[r.code][step + 34] = 2;
      }
  }
};

constexpr Reach kReach;

template <bool Descending>
void Sort(int* keys, MOVE_TE* moves, int n, int* second) {
  // Each pass carries the smallest remaining key (largest when descending) down to position i.
  // With n of 0 or 1 nothing is touched.
  for (int i = 0; i < n - 1; ++i) {
    for (int j = n - 1; j > i; --j) {
      // The strict comparison keeps equal keys in order: ascending 2,1,1 becomes 1,2,1 and then
      // 1,1,2, without the two 1s ever crossing.
      bool swap = Descending ? keys[j - 1] < keys[j] : keys[j - 1] > keys[j];
      if (!swap) continue;
      int k = keys[j - 1];
      keys[j - 1] = keys[j];
      keys[j] = k;
      if (moves) {
        MOVE_TE m = moves[j - 1];
        moves[j - 1] = moves[j];
        moves[j] = m;
      }
      if (second) {
        int s = second[j - 1];
        second[j - 1] = second[j];
        second[j] = s;
      }
    }
  }
}

}  // namespace

// Bound to a constant, so the table is ready before constructors that run at start-up, such as
// LineReach's, read it.
const int32_t (&s_nMoveWork)[64][16] = kTable.rows;
constexpr PIECE_STEP_TABLE s_PieceSteps = SplitSteps();

int StepAttack(int code, int step) {
  if (step < -34 || step > 34) return 0;
  // Codes without a row give 0. A slide is marked at its own step only: code 0x02 gives 2 at -16
  // but 0 at -32.
  return kReach.by[code & 0x3F][step + 34];
}

void BSort(int* keys, int n) { Sort<false>(keys, nullptr, n, nullptr); }
void BubSort(int* keys, MOVE_TE* moves, int n, int* second) { Sort<false>(keys, moves, n, second); }
void BubSortRev(int* keys, MOVE_TE* moves, int n, int* second) {
  Sort<true>(keys, moves, n, second);
}
