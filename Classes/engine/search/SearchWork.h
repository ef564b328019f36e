#pragma once
// Small records the searches hand from node to node, and the process-wide counters and plies
// of the full-width and plain searches.

#include <cstdint>

#include "engine/board/SyoCode.h"

// Passed from a principal-variation node to its children.
struct SERCH_WORK {
  int32_t mode;              // 0 in every search the driver starts; inherited
  unsigned char nullWindow;  // 1 under a null-window search
  int32_t kind;              // 2 full window, 1 null window; inherited
};

// Staged-generation cursor of one node: the next stage to run.
struct CREATE_INDEX {
  int32_t stage;
};

// Stages with a fixed meaning.
constexpr int STAGE_ALL_AT_ONCE = 15;
constexpr int STAGE_DONE = 16;
constexpr int STAGE_IN_CHECK = 17;

// One ranked bucket of the remaining-move generator: the best four (candidate, score) pairs.
struct ETC_WORK {
  int32_t count;
  int32_t candidate[4];
  int32_t score[4];
};

// One scored candidate of the remaining-move generator.
struct ETC_CANDIDATE {
  MOVE_TE move;
  int32_t score;  // 30 000 plus gains, at most 65 535
  int32_t kiki;   // what the piece attacks from its destination: high byte, low byte
  uint32_t flags;
  int32_t done;  // taken by a bucket or emitted
};

// What a piece dropped on each empty square would bear on, in the terms of CheckKiki: the sum
// of the gains (low) and of the defended pieces' kinds (high) before their caps, and the flags.
struct DROP_SIGHT {
  uint16_t low[256];
  uint16_t high[256];
  uint32_t flags[256];
};

// Search values with a fixed meaning (player 0's point of view).
constexpr int VALUE_WINDOW = 1000000;       // ±: the initial window; ±(this − ply) a king taken
constexpr int VALUE_NOT_SEARCHED = 999999;  // ±: a filtered candidate
constexpr int VALUE_HORIZON = 2000000;      // ±: same board on the path with a weaker hand
constexpr int VALUE_REPETITION = 48250;     // ±: the exact position already on the path
constexpr int VALUE_MATE_DECIDED = 990000;  // beyond this a value is decided by mate
constexpr int VALUE_MATE_STOP = 999900;     // beyond this a node stops searching

// Full-width search: its ply and node count. Plain search: the same.
extern int s_DepthLight;
extern int64_t s_NodeIDLight;
extern int s_DepthNormal;
extern int64_t s_NodeIDNormal;

// The distance in plies of a mate that a value announces, or -1 when it announces none: only
// ±(1 000 000 - ply) are mates; the horizon marks (±2 000 000) are not.
inline int MatePlies(int value) {
  const int a = value < 0 ? -value : value;
  if (a > VALUE_WINDOW || a <= VALUE_WINDOW - 64) return -1;
  return VALUE_WINDOW - a;
}
