// Time per move of each computer level over the fixed bench positions: median and maximum of
// the twelve moves, and the search's nodes per second. The game computes a move inside one
// frame, so every level should stay at 0.5 s or less, the slowest move included.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/hash/SyoHash.h"
#include "engine/search/SearchBench.h"
#include "engine/search/SyoThink.h"

namespace {

void BM_ThinkLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  SyoHash* hash = SyoHash::Create();
  auto think = std::make_unique<SyoThink>();
  think->hashLink = hash;
  hash->board = think.get();
  hash->HashInit();
  std::vector<double> times;
  int64_t nodes = 0, mate = 0;
  double seconds = 0;
  for (auto _ : state) {
    times.clear();
    nodes = mate = 0;
    seconds = 0;
    for (int k = 0; k < SEARCH_BENCH_POSITIONS; ++k) {
      SEARCH_BENCH_RUN run;
      std::string error;
      if (!SearchBenchRun(think.get(), k, level, &run, &error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      times.push_back(run.seconds);
      nodes += run.nodes;
      mate += run.mateNodes;
      seconds += run.seconds;
    }
  }
  hash->board = nullptr;
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  state.counters["median_s"] = (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
  state.counters["max_s"] = times.back();
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["mate_nodes"] = static_cast<double>(mate);
  state.counters["search_nodes/s"] = seconds > 0 ? static_cast<double>(nodes) / seconds : 0;
}
BENCHMARK(BM_ThinkLevel)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
