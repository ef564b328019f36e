// Mate solvers over the shared mate problems: solve rate, median nodes and median time per
// problem, and nodes per second (the solver's node count over its time), per solver and
// level. The proof-number search runs with syougi-cli mate's default budget; the line
// rebuilding of the tool is not part of these figures (MateSolveVerified adds it).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/board/Sfen.h"
#include "engine/hash/SyoHash.h"
#include "engine/mate/MateLine.h"
#include "engine/search/SyoThink.h"

namespace {

struct Problem {
  std::string sfen;
  int length;
};

// Mate rows of the shared file, optionally only those of one length (0: every length).
std::vector<Problem> MateRows(int length) {
  std::ifstream in(std::string(SYOUGI_SHARED_DATA) + "/mate_problems.tsv");
  std::vector<Problem> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("sfen\t", 0) == 0) continue;
    const size_t tab = line.find('\t');
    const std::string expected = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    if (expected.rfind("nomate", 0) == 0) continue;
    const int n = std::stoi(expected);
    if (length == 0 || n == length) rows.push_back({line.substr(0, tab), n});
  }
  return rows;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

struct Board {
  SyoHash* hash = SyoHash::Create();
  std::unique_ptr<SyoThink> think = std::make_unique<SyoThink>();
  Board() {
    think->hashLink = hash;
    hash->board = think.get();
    hash->HashInit();
  }
};

// level -1: Tume_ResolvePDS with the tool's default budget; 2-7: Tume_Resolve(level).
// `verified` runs SolveMate instead, the tool's whole answer with its line rebuilt.
void RunProblems(benchmark::State& state, int level, int length, bool verified) {
  const std::vector<Problem> rows = MateRows(length);
  if (rows.empty()) {
    state.SkipWithError("no shared mate problems");
    return;
  }
  Board b;
  std::vector<double> nodes, seconds;
  int solved = 0;
  double totalNodes = 0, totalSeconds = 0;
  for (auto _ : state) {
    nodes.clear();
    seconds.clear();
    solved = 0;
    totalNodes = totalSeconds = 0;
    for (const Problem& p : rows) {
      int player = 0;
      std::string error;
      SfenSetup(b.think.get(), p.sfen, &player, &error);
      b.hash->HashEntryMake();
      b.hash->Hash_TumeTblClear();
      const auto start = std::chrono::steady_clock::now();
      int64_t n;
      bool ok;
      if (verified) {
        MATE_OPTIONS options;
        options.level = level;
        const MATE_RESULT r = SolveMate(b.think.get(), player, options);
        ok = r.verdict == MATE_FOUND;
        n = r.nodes;
      } else {
        const int r = level < 0 ? b.think->Tume_ResolvePDS(player, MATE_OPTIONS{}.nodes, -1, 0)
                                : b.think->Tume_Resolve(player, level);
        ok = r == 1;
        n = b.think->tumeNodeCount;
      }
      const double s =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      solved += ok ? 1 : 0;
      nodes.push_back(static_cast<double>(n));
      seconds.push_back(s);
      totalNodes += static_cast<double>(n);
      totalSeconds += s;
    }
  }
  state.counters["problems"] = static_cast<double>(rows.size());
  state.counters["solved"] = solved;
  state.counters["median_nodes"] = Median(nodes);
  state.counters["median_ms"] = Median(seconds) * 1000;
  state.counters["max_ms"] = *std::max_element(seconds.begin(), seconds.end()) * 1000;
  state.counters["nodes/s"] = totalSeconds > 0 ? totalNodes / totalSeconds : 0;
}

void BM_MateSolver(benchmark::State& state) {
  RunProblems(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
}
void BM_MateSolveVerified(benchmark::State& state) {
  RunProblems(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
}

// Raw speed of the proof-number search on single solves, the table emptied before each.
void BM_ProofNumberNodesPerSecond(benchmark::State& state, const char* sfen, int64_t budget) {
  Board b;
  int player = 0;
  std::string error;
  SfenSetup(b.think.get(), sfen, &player, &error);
  b.hash->HashEntryMake();
  int64_t nodes = 0;
  double total = 0;
  for (auto _ : state) {
    b.hash->Hash_TumeTblClear();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(b.think->Tume_ResolvePDS(player, budget, -1, 0));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nodes += b.think->tumeNodeCount;
  }
  state.counters["nodes"] = static_cast<double>(b.think->tumeNodeCount);
  state.counters["nodes/s"] = total > 0 ? static_cast<double>(nodes) / total : 0;
}

}  // namespace

// Arguments: level (-1 proof-number search at the default budget), mate length (0 all).
BENCHMARK(BM_MateSolver)
    ->ArgsProduct({{-1, 2, 3, 4, 5, 6, 7}, {0}})
    ->Args({-1, 3})
    ->Args({-1, 5})
    ->Args({-1, 7})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MateSolveVerified)
    ->Args({-1, 0})
    ->Args({-1, 3})
    ->Args({-1, 5})
    ->Args({-1, 7})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProofNumberNodesPerSecond, mate9,
                  "ln7/1k2s4/1pp6/p8/9/3L5/9/9/9 b RBGNrb3g3s2n2l15p 1", -1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProofNumberNodesPerSecond, nomate_within_3,
                  "k8/9/9/1+R7/9/9/9/9/P8 b LPr2b4g4s4n3l16p 1", -1)
    ->Unit(benchmark::kMillisecond);
// A king in the open against a full hand: no mate; refuted through cuts in some 25000 nodes.
BENCHMARK_CAPTURE(BM_ProofNumberNodesPerSecond, open_king_budget,
                  "4k4/9/9/9/9/9/9/9/4K4 b RBGSNLP 1", 300000)
    ->Unit(benchmark::kMillisecond);
