// Perft speed: the even start to depth 5 and the position with the most legal moves to depth 3.
// Reports nodes per second; the node counts double as a check that the rules did not change.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"

namespace {

void RunPerft(benchmark::State& state, const char* sfen, int depth, uint64_t expected) {
  auto board = std::make_unique<SyoBan>();
  int player = 0;
  std::string error;
  if (!SfenSetup(board.get(), sfen, &player, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  uint64_t nodes = 0;
  for (auto _ : state) {
    nodes = Perft(board.get(), player, depth, PERFT_EXACT_RULES);
    benchmark::DoNotOptimize(nodes);
  }
  if (nodes != expected) state.SkipWithError("perft count differs from the reference");
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PerftEvenStart5(benchmark::State& state) { RunPerft(state, kSfenHirate, 5, 19861490); }
void BM_PerftMaxMoves3(benchmark::State& state) {
  RunPerft(state, "R8/2K1S1SSk/4B4/9/9/9/9/9/1L1L1L3 b RBGSNLP3g3n17p 1", 3, 53393368);
}

// One make and unmake, with the attack maps kept, averaged over every legal move of a middle
// game position: the cost the search pays per node.
void BM_BoardMakeUnmake(benchmark::State& state) {
  auto board = std::make_unique<SyoBan>();
  int player = 0;
  std::string error;
  SfenSetup(board.get(), "l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w GR5pnsg 1", &player, &error);
  static MOVE_TE moves[MOVE_LIST_MAX];
  const int n = LegalMoveAll(board.get(), moves, player, PERFT_EXACT_RULES);
  int k = 0;
  for (auto _ : state) {
    board->Move(moves[k], 0);
    board->ReMove(moves[k], 0);
    k = k + 1 == n ? 0 : k + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_BoardMakeUnmake);
BENCHMARK(BM_PerftEvenStart5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PerftMaxMoves3)->Unit(benchmark::kMillisecond)->Iterations(1);
