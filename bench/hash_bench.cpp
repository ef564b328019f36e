// What the position key costs the search: every root move of a middle-game position made and
// taken back, with and without the key and hand words kept in step around it.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/board/Sfen.h"
#include "engine/board/SyoBan.h"
#include "engine/hash/SyoHash.h"

namespace {

const char* const kMiddleGame =
    "ln1g3nl/1r1sgk1b1/p1ppppspp/1p4p2/9/2P1P1P2/PPBP1P1PP/2S1GS1R1/LN1GK2NL b - 1";

// A board with its hash bound to it and the root moves listed, built afresh for each benchmark
// function's run and outside the timed loop.
struct Position {
  std::unique_ptr<SyoBan> board = std::make_unique<SyoBan>();
  std::vector<MOVE_TE> moves;
  SyoHash* hash = SyoHash::Create();
  bool ok = false;

  Position() {
    std::string error;
    int player = 0;
    ok = SfenSetup(board.get(), kMiddleGame, &player, &error) == 1;
    // The hash needs its board, with the position already on it, before the key is made.
    hash->board = board.get();
    hash->HashInit();
    hash->HashEntryMake();
    // Room for the generator to write into, then cut to the number of moves it returned.
    moves.resize(1024);
    moves.resize(board->MoveAllGenerater(moves.data(), 0));
  }
};

void BM_MakeUnmake(benchmark::State& state) {
  Position p;
  // After SkipWithError the timed loop runs no iterations, so no return is needed.
  if (!p.ok) state.SkipWithError("position refused");
  for (auto _ : state) {
    for (const MOVE_TE& m : p.moves) {
      p.board->Move(m, 0);
      p.board->ReMove(m, 0);
    }
  }
  // One item is one move made and taken back: 1000 iterations over 30 moves count as 30000.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.moves.size()));
}
BENCHMARK(BM_MakeUnmake);

void BM_MakeUnmakeWithHash(benchmark::State& state) {
  Position p;
  if (!p.ok) state.SkipWithError("position refused");
  for (auto _ : state) {
    for (const MOVE_TE& m : p.moves) {
      // The hash is updated before the board moves and restored after the board is back, so both
      // calls see the board as it stood before the move.
      p.hash->Hash_Move(&m, 0, nullptr);
      p.board->Move(m, 0);
      p.board->ReMove(m, 0);
      p.hash->Hash_ReMove(&m, 0, nullptr);
    }
    benchmark::DoNotOptimize(p.hash->hashKey);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.moves.size()));
}
BENCHMARK(BM_MakeUnmakeWithHash);

// Makes the key anew on each iteration, with no move played, for comparison with the stepwise
// updates above.
void BM_FullKey(benchmark::State& state) {
  Position p;
  if (!p.ok) state.SkipWithError("position refused");
  for (auto _ : state) {
    p.hash->HashEntryMake();
    benchmark::DoNotOptimize(p.hash->hashKey);
  }
}
BENCHMARK(BM_FullKey);

}  // namespace
