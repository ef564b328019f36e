#include "base/MersenneTwister.h"

MtState DefaultMt;

namespace {
constexpr int N = 624;
constexpr int M = 397;
constexpr uint32_t MATRIX_A = 0x9908B0DFu;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;

// Numbers the automatic seeds of states other than DefaultMt, so that two of them drawn from
// without seeding still give different sequences.
uint32_t s_autoSeedCounter = 0;

uint32_t twist(uint32_t upper, uint32_t lower, uint32_t far) {
    uint32_t y = (upper & UPPER_MASK) | (lower & LOWER_MASK);
    return far ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
}

// The standard recurrence, split where the index M ahead wraps round the vector.
void regenerate(MtState* state) {
    uint32_t* mt = state->mt;
    int k = 0;
    for (; k < N - M; ++k) mt[k] = twist(mt[k], mt[k + 1], mt[k + M]);
    for (; k < N - 1; ++k) mt[k] = twist(mt[k], mt[k + 1], mt[k + M - N]);
    mt[N - 1] = twist(mt[N - 1], mt[0], mt[M - 1]);
}

// Seeding resets the range cache of NextIntEx_r, so a state is seeded before that cache is
// filled, never in the middle of a draw that relies on it.
void seedIfUnseeded(MtState* state) {
    if (!state->initialized) InitMt_r(state, state == &DefaultMt ? 5489u : ++s_autoSeedCounter);
}
}  // namespace

void InitMt_r(MtState* state, uint32_t seed) {
    state->mt[0] = seed;
    for (int i = 1; i < N; ++i) {
        uint32_t prev = state->mt[i - 1];
        state->mt[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<uint32_t>(i);
    }
    state->index = 0;
    state->initialized = 1;
    state->rangeN = 0;
    state->rangeScaled = 0;
    state->rangeShift = 0;
    state->hasSpare = 0;
    state->spare = 0.0;
}

void InitMtEx_r(MtState* state, const uint32_t* keys, int count) {
    InitMt_r(state, 19650218u);
    if (keys == nullptr || count < 0) count = 0;
    uint32_t* mt = state->mt;
    int i = 1;
    int j = 0;
    for (int k = (N > count ? N : count); k > 0; --k) {
        uint32_t prev = mt[i - 1];
        uint32_t key = count > 0 ? keys[j] : 0u;
        mt[i] = (mt[i] ^ ((prev ^ (prev >> 30)) * 1664525u)) + key + static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
        if (j >= count) j = 0;
    }
    for (int k = N - 1; k > 0; --k) {
        uint32_t prev = mt[i - 1];
        mt[i] = (mt[i] ^ ((prev ^ (prev >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
    }
    mt[0] = 0x80000000u;  // guarantees a non-zero state vector
}

uint32_t NextMt_r(MtState* state) {
    if (state->index <= 0 || state->index >= N) {
        seedIfUnseeded(state);
        regenerate(state);
        state->index = 0;
    }
    uint32_t y = state->mt[state->index];
    state->index = state->index == N - 1 ? 0 : state->index + 1;
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

double NextUnifEx_r(MtState* state) {
    uint32_t a = NextMt_r(state) >> 5;
    uint32_t b = NextMt_r(state) >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

int NextIntEx_r(MtState* state, int n) {
    if (n <= 0) return 0;
    seedIfUnseeded(state);
    if (n != state->rangeN) {
        state->rangeN = n;
        uint64_t scaled = static_cast<uint64_t>(n);
        int shift = 0;
        while (scaled <= (1u << 30)) {
            scaled <<= 1;
            ++shift;
        }
        state->rangeScaled = static_cast<unsigned>(scaled);
        state->rangeShift = shift;
    }
    // The scaled range holds n blocks of 2^shift equal values and more than half of the
    // 31-bit draws; rejecting the rest leaves every block, hence every result, equally likely.
    for (;;) {
        uint32_t r = NextMt_r(state) >> 1;
        if (r < state->rangeScaled) return static_cast<int>(r >> state->rangeShift);
    }
}
