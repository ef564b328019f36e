#pragma once
// Deviates of the common distributions, all drawn from one MT19937 state. Each takes the
// state first. Parameters outside a distribution's domain (a non-positive shape, a
// probability outside its range, ...) give 0 without drawing.

#include "base/MersenneTwister.h"

// Exponential with mean 1: -ln(1 - u), u = output / 2^32.
double NextExp_r(MtState* state);
// Standard normal by Box-Muller; the second deviate of each pair is cached for the next call.
double NextNormal_r(MtState* state);

// Gamma with the given shape (> 0) and scale 1.
double NextGamma_r(MtState* state, double shape);
// Chi-square with `degrees` (> 0) degrees of freedom.
double NextChisq_r(MtState* state, double degrees);
// Number of trials up to and including the first success, success probability p in (0, 1].
int NextGeometric_r(MtState* state, double p);
// Triangular on [low, high] with its peak at `mode` (low <= mode <= high, low < high).
double NextTriangle_r(MtState* state, double low, double mode, double high);
// A direction drawn evenly from the unit sphere in `dimension` (>= 1) dimensions, into `v`.
void NextUnitVect_r(MtState* state, double* v, int dimension);
// Successes in n (>= 0) trials of probability p in [0, 1].
int NextBinomial_r(MtState* state, int n, double p);
// Two standard normals with correlation `rho` in [-1, 1], into x and y.
void NextBinormal_r(MtState* state, double rho, double* x, double* y);
// Beta with shapes a, b (> 0).
double NextBeta_r(MtState* state, double a, double b);
// Power law on [0, 1] with density (n + 1) x^n, n > -1.
double NextPower_r(MtState* state, double n);
// Standard logistic.
double NextLogistic_r(MtState* state);
// Standard Cauchy.
double NextCauchy_r(MtState* state);
// F distribution with n1, n2 (> 0) degrees of freedom.
double NextFDist_r(MtState* state, double n1, double n2);
// Poisson with mean lambda (>= 0).
int NextPoisson_r(MtState* state, double lambda);
// Student t with `degrees` (> 0) degrees of freedom.
double NextTDist_r(MtState* state, double degrees);
// Weibull with the given shape and scale (both > 0).
double NextWeibull_r(MtState* state, double shape, double scale);
