// Cost of drawing from the MT19937 state: raw words, bounded integers (the hash draws its keys
// and the random move picks from a list this way) and normal deviates.
#include <benchmark/benchmark.h>

#include "base/MersenneTwister.h"
#include "base/MtDistributions.h"

static void BM_NextMt(benchmark::State& bench) {
    MtState state{};
    InitMt_r(&state, 5489);
    for (auto _ : bench) benchmark::DoNotOptimize(NextMt_r(&state));
}
BENCHMARK(BM_NextMt);

static void BM_NextIntEx(benchmark::State& bench) {
    MtState state{};
    InitMt_r(&state, 5489);
    const int bound = static_cast<int>(bench.range(0));
    for (auto _ : bench) benchmark::DoNotOptimize(NextIntEx_r(&state, bound));
}
BENCHMARK(BM_NextIntEx)->Arg(81)->Arg(600)->Arg(3 << 29);

static void BM_NextNormal(benchmark::State& bench) {
    MtState state{};
    InitMt_r(&state, 5489);
    for (auto _ : bench) benchmark::DoNotOptimize(NextNormal_r(&state));
}
BENCHMARK(BM_NextNormal);
