// syougi-cli bench [--level L]
// Searches the fixed bench positions at a computer level (default 4) with both tables emptied
// before each, no opening plan and no clock checks, so the node count is the same on every
// machine and build. One line per position (number, move, nodes); the total node count is
// the last line. Time and nodes per second go to stderr.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/Log.h"
#include "engine/board/Sfen.h"
#include "engine/hash/SyoHash.h"
#include "engine/search/SearchBench.h"
#include "engine/search/SyoThink.h"

int RunBench(int argc, char** argv) {
  int level = 4;
  for (int k = 1; k < argc; ++k) {
    const std::string v = k + 1 < argc ? argv[k + 1] : "";
    if (std::strcmp(argv[k], "--level") == 0 && v.size() == 1 && v[0] >= '0' && v[0] <= '4') {
      level = v[0] - '0';
      ++k;
      continue;
    }
    std::fprintf(stderr, "bench: usage: syougi-cli bench [--level 0-4]\n");
    return 2;
  }
  SetLogToStderr(false);
  SyoHash* hash = SyoHash::Create();
  auto think = std::make_unique<SyoThink>();
  think->hashLink = hash;
  hash->board = think.get();
  hash->HashInit();

  int64_t total = 0, mate = 0;
  double seconds = 0, slowest = 0;
  for (int k = 0; k < SEARCH_BENCH_POSITIONS; ++k) {
    SEARCH_BENCH_RUN run;
    std::string error;
    if (!SearchBenchRun(think.get(), k, level, &run, &error)) {
      std::fprintf(stderr, "bench: position %d: %s\n", k + 1, error.c_str());
      return 2;
    }
    std::printf("%2d %-6s %lld\n", k + 1, run.move.from ? MoveToUsi(run.move).c_str() : "resign",
                static_cast<long long>(run.nodes));
    std::fprintf(stderr, "%2d %.3f s, mate solver %lld nodes\n", k + 1, run.seconds,
                 static_cast<long long>(run.mateNodes));
    total += run.nodes;
    mate += run.mateNodes;
    seconds += run.seconds;
    if (run.seconds > slowest) slowest = run.seconds;
  }
  std::fprintf(stderr,
               "level %d: %.3f s, slowest move %.3f s, search nodes/s %.0f, mate nodes %lld\n",
               level, seconds, slowest, seconds > 0 ? static_cast<double>(total) / seconds : 0.0,
               static_cast<long long>(mate));
  std::printf("%lld\n", static_cast<long long>(total));
  return 0;
}
