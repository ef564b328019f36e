// What the evaluation costs the search: the leaf value, the incremental terms kept in step
// around every make and unmake, and computing every term from scratch at the root.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"
#include "engine/search/SyoThink.h"

namespace {

// The middle-game position of BM_BoardMakeUnmake first, then two more.
const char* const kMiddleGames[] = {
    "l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w GR5pnsg 1",
    "ln1g3nl/1r1sgk1b1/p1ppppspp/1p4p2/9/2P1P1P2/PPBP1P1PP/2S1GS1R1/LN1GK2NL b - 1",
    "ln1g3+Rl/1ks1g4/1pp2s1p1/p2p1pp1p/9/2P1P1P2/PPSP1P2P/2G2+b3/LNK2G1NL b BSNPrp 1",
};

struct Position {
  std::unique_ptr<SyoThink> think = std::make_unique<SyoThink>();
  std::vector<MOVE_TE> moves;
  int player = 0;

  explicit Position(const char* sfen) {
    std::string error;
    SfenSetup(think.get(), sfen, &player, &error);
    think->Progress_Reset();
    think->Value_Create();
    moves.resize(MOVE_LIST_MAX);
    moves.resize(LegalMoveAll(think.get(), moves.data(), player, PERFT_EXACT_RULES));
  }
};

void BM_NodeValue(benchmark::State& state) {
  std::vector<std::unique_ptr<Position>> positions;
  for (const char* sfen : kMiddleGames) positions.push_back(std::make_unique<Position>(sfen));
  size_t k = 0;
  for (auto _ : state) {
    const Position& p = *positions[k];
    benchmark::DoNotOptimize(p.think->NodeValue(p.player, -1000000, 1000000));
    k = k + 1 == positions.size() ? 0 : k + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

// The board's make and unmake alone on the search board: the baseline of the next one.
void BM_ThinkMakeUnmake(benchmark::State& state) {
  Position p(kMiddleGames[0]);
  size_t k = 0;
  for (auto _ : state) {
    p.think->Move(p.moves[k], 0);
    p.think->ReMove(p.moves[k], 0);
    k = k + 1 == p.moves.size() ? 0 : k + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ThinkMakeUnmakeWithEvaluation(benchmark::State& state) {
  Position p(kMiddleGames[0]);
  size_t k = 0;
  for (auto _ : state) {
    p.think->Move(p.moves[k], 0);
    p.think->KomaValue_Move(p.moves[k]);
    p.think->ReMove(p.moves[k], 0);
    p.think->KomaValue_ReMove(p.moves[k]);
    k = k + 1 == p.moves.size() ? 0 : k + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ValueCreate(benchmark::State& state) {
  Position p(kMiddleGames[0]);
  for (auto _ : state) benchmark::DoNotOptimize(p.think->Value_Create());
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_NodeValue);
BENCHMARK(BM_ThinkMakeUnmake);
BENCHMARK(BM_ThinkMakeUnmakeWithEvaluation);
BENCHMARK(BM_ValueCreate);
