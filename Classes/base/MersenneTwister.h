#pragma once
// MT19937, the generator behind every random choice of the game: the position hash draws its
// Zobrist keys from it, so its output must be the standard sequence bit for bit. The state is
// a plain record so that each user may own one; `DefaultMt` is the process-wide instance.

#include <cstdint>

struct MtState {
    uint32_t mt[624];     // the MT19937 state vector
    int index;            // next word to output; 0 means regenerate before the next output
    int initialized;      // 1 after seeding
    int rangeN;           // last bound given to NextIntEx_r; 0 initially
    unsigned rangeScaled; // that bound doubled until it exceeds 2^30
    int rangeShift;       // number of those doublings
    int hasSpare;         // 1 when the second normal deviate of a pair is cached
    double spare;         // the cached normal deviate
};

// Zero-filled until first use. Drawn from unseeded, it seeds itself with 5489 (the standard
// default); every other unseeded state takes the next value of a process-wide counter.
extern MtState DefaultMt;

// Standard single-word initialisation.
void InitMt_r(MtState* state, uint32_t seed);
// Standard array initialisation (the reference init_by_array).
void InitMtEx_r(MtState* state, const uint32_t* keys, int count);
// Next 32-bit output.
uint32_t NextMt_r(MtState* state);
// Uniform double in [0, 1) with 53-bit resolution, from two outputs.
double NextUnifEx_r(MtState* state);
// Uniform integer in [0, n) without modulo bias; 0 without drawing when n <= 0.
int NextIntEx_r(MtState* state, int n);
