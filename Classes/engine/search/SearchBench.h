#pragma once
// The fixed positions the search is measured on: three book lines after 10, 20 and 30 moves
// and three middle games of the perft table. Searched with both tables emptied, no opening
// plan and no clock checks, each gives the same tree, and so the same node count, on every
// machine and build; a change of the count means a change of the search.

#include <cstdint>
#include <string>

#include "engine/board/SyoCode.h"

class SyoThink;

constexpr int SEARCH_BENCH_POSITIONS = 12;

// The position as a USI position text ("startpos moves ..." or "sfen ...").
const char* SearchBenchPosition(int k);

struct SEARCH_BENCH_RUN {
  MOVE_TE move;
  int64_t nodes;      // full-width nodes and principal-variation moves
  int64_t mateNodes;  // nodes of the mate pre-check and the root mate vetoes
  double seconds;
};

// Lays position k out on the search board (attached to the hash singleton) and thinks at
// `level` under the bench's conditions. false with a reason when the position is refused.
bool SearchBenchRun(SyoThink* think, int k, int level, SEARCH_BENCH_RUN* run, std::string* error);
