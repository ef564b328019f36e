/*
 * Shapes the uniform output of a Mersenne Twister state into other distributions, mostly by
 * inverting a distribution function or by rejection. Gamma draws build on normals, chi-square on
 * gamma, and beta, F and t on those. Rejection loops use a varying number of outputs, so a seed
 * reproduces results only when the calls and their parameters come in the same order. Parameters
 * that fail a function's opening check return before anything is drawn.
 */
#include "base/MtDistributions.h"

#include <cmath>
#include <limits>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Uniform in (0, 1): never exactly 0, so logarithms and quotients stay finite.
double openUnit(MtState* state) {
    for (;;) {
        double u = NextUnifEx_r(state);
        if (u > 0.0) return u;
    }
}
}  // namespace

double NextExp_r(MtState* state) {
    // 1 - u lies in (0, 1]: the logarithm is always finite.
    double u = NextMt_r(state) * (1.0 / 4294967296.0);
    return -std::log(1.0 - u);
}

double NextNormal_r(MtState* state) {
    // Each Box-Muller step yields two independent normals, so every second call draws nothing.
    // Reseeding through InitMt_r drops the spare, which keeps an old sequence out of a new one.
    if (state->hasSpare) {
        state->hasSpare = 0;
        return state->spare;
    }
    double radius = std::sqrt(-2.0 * std::log(openUnit(state)));
    double angle = 2.0 * kPi * NextUnifEx_r(state);
    state->spare = radius * std::sin(angle);
    state->hasSpare = 1;
    return radius * std::cos(angle);
}

double NextGamma_r(MtState* state, double shape) {
    if (!(shape > 0.0) || !std::isfinite(shape)) return 0.0;
    if (shape < 1.0) {
        // Gamma(a) = Gamma(a + 1) * U^(1/a): the squeeze below needs a shape of at least 1.
        return NextGamma_r(state, shape + 1.0) * std::pow(openUnit(state), 1.0 / shape);
    }
    // Marsaglia and Tsang's squeeze on a cubed normal.
    double d = shape - 1.0 / 3.0;
    // For shape 1, d is 2/3 and c about 0.408, so x must exceed about -2.45 to make v positive;
    // smaller values are redrawn because log(v) is needed below.
    double c = 1.0 / std::sqrt(9.0 * d);
    for (;;) {
        double x, v;
        do {
            x = NextNormal_r(state);
            v = 1.0 + c * x;
        } while (v <= 0.0);
        v = v * v * v;
        double u = openUnit(state);
        // A cheap bound that accepts many candidates without logarithms; the next line is the
        // exact test.
        if (u < 1.0 - 0.0331 * x * x * x * x) return d * v;
        if (std::log(u) < 0.5 * x * x + d * (1.0 - v + std::log(v))) return d * v;
    }
}

double NextChisq_r(MtState* state, double degrees) {
    if (!(degrees > 0.0)) return 0.0;
    return 2.0 * NextGamma_r(state, degrees / 2.0);
}

int NextGeometric_r(MtState* state, double p) {
    if (!(p > 0.0 && p <= 1.0)) return 0;
    if (p == 1.0) return 1;
    // The result counts trials up to and including the first success: p = 0.25 and u = 0.3 give
    // 4.19, hence 5. log1p keeps a tiny p from vanishing in 1 - p, which would make the divisor 0.
    double trials = std::ceil(std::log(openUnit(state)) / std::log1p(-p));
    if (trials < 1.0) return 1;
    // Clamped before the cast, since converting an out-of-range double to int is undefined.
    if (trials > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(trials);
}

double NextTriangle_r(MtState* state, double low, double mode, double high) {
    if (!(low < high && low <= mode && mode <= high)) return 0.0;
    double u = NextUnifEx_r(state);
    // The share of the area left of the mode. For 0, 2, 10 it is 0.2, and u = 0.05 gives sqrt(0.05
    // * 10 * 2) = 1.
    double split = (mode - low) / (high - low);
    if (u < split) return low + std::sqrt(u * (high - low) * (mode - low));
    return high - std::sqrt((1.0 - u) * (high - low) * (high - mode));
}

void NextUnitVect_r(MtState* state, double* v, int dimension) {
    if (v == nullptr || dimension < 1) return;
    // A vector of independent normals points evenly in every direction.
    for (;;) {
        double length2 = 0.0;
        for (int i = 0; i < dimension; ++i) {
            v[i] = NextNormal_r(state);
            length2 += v[i] * v[i];
        }
        // A vector this short has no reliable direction to scale up, so it is drawn again.
        if (length2 > 1e-300) {
            double scale = 1.0 / std::sqrt(length2);
            for (int i = 0; i < dimension; ++i) v[i] *= scale;
            return;
        }
    }
}

int NextBinomial_r(MtState* state, int n, double p) {
    if (n < 0 || !(p >= 0.0 && p <= 1.0)) return 0;
    // Counts the failures instead, which keeps the expected number of gaps at no more than about n
    // / 2; p = 1 becomes n - 0.
    if (p > 0.5) return n - NextBinomial_r(state, n, 1.0 - p);
    if (p == 0.0) return 0;
    // Skip from success to success with geometric gaps: about n p draws instead of n.
    int successes = 0;
    // The trial number of the latest success: with n = 10, gaps 3, 4 and 6 reach 3, 7 and 13, so
    // two count. It is 64-bit because one gap can be the largest int.
    long long position = 0;
    for (;;) {
        position += NextGeometric_r(state, p);
        if (position > n) return successes;
        ++successes;
    }
}

void NextBinormal_r(MtState* state, double rho, double* x, double* y) {
    if (x == nullptr || y == nullptr) return;
    if (!(rho >= -1.0 && rho <= 1.0)) {
        *x = *y = 0.0;
        return;
    }
    double a = NextNormal_r(state);
    double b = NextNormal_r(state);
    *x = a;
    *y = rho * a + std::sqrt(1.0 - rho * rho) * b;
}

double NextBeta_r(MtState* state, double a, double b) {
    if (!(a > 0.0 && b > 0.0)) return 0.0;
    double x = NextGamma_r(state, a);
    double y = NextGamma_r(state, b);
    double sum = x + y;
    // Very small shapes can underflow both gammas to 0; the middle value then avoids 0 / 0.
    return sum > 0.0 ? x / sum : 0.5;
}

double NextPower_r(MtState* state, double n) {
    if (!(n > -1.0)) return 0.0;
    // Inverts the distribution with density proportional to x^n on (0, 1): n = 1 and u = 0.25 give
    // 0.5.
    return std::pow(openUnit(state), 1.0 / (n + 1.0));
}

double NextLogistic_r(MtState* state) {
    double u = openUnit(state);
    return std::log(u / (1.0 - u));
}

double NextCauchy_r(MtState* state) { return std::tan(kPi * (openUnit(state) - 0.5)); }

double NextFDist_r(MtState* state, double n1, double n2) {
    if (!(n1 > 0.0 && n2 > 0.0)) return 0.0;
    double denominator = NextChisq_r(state, n2) / n2;
    double numerator = NextChisq_r(state, n1) / n1;
    return denominator > 0.0 ? numerator / denominator : std::numeric_limits<double>::infinity();
}

int NextPoisson_r(MtState* state, double lambda) {
    // Beyond 2^30 the count would no longer fit the result.
    if (!(lambda >= 0.0) || lambda > 1073741824.0) return 0;
    if (lambda < 30.0) {
        // Multiply uniforms until the product falls below e^-lambda.
        double limit = std::exp(-lambda);
        // With lambda 1 the limit is about 0.368; uniforms 0.8, 0.6, 0.5 give products 0.8, 0.48,
        // 0.24, so the count is 2.
        double product = NextUnifEx_r(state);
        int count = 0;
        while (product > limit) {
            ++count;
            product *= NextUnifEx_r(state);
        }
        return count;
    }
    // Hormann's transformed rejection with squeeze, for means where multiplying is slow.
    double root = std::sqrt(lambda);
    double logLambda = std::log(lambda);
    double b = 0.931 + 2.53 * root;
    double a = -0.059 + 0.02483 * b;
    double inverseAlpha = 1.1239 + 1.1328 / (b - 3.4);
    double vr = 0.9277 - 3.6224 / (b - 2.0);
    for (;;) {
        double u = NextUnifEx_r(state) - 0.5;
        double v = openUnit(state);
        double us = 0.5 - std::fabs(u);
        double k = std::floor((2.0 * a / us + b) * u + lambda + 0.43);
        if (us >= 0.07 && v <= vr) return static_cast<int>(k);
        // At u = -0.5, us is 0 and k is minus infinity; this test stops it before the logarithms
        // and the cast.
        if (k < 0.0 || (us < 0.013 && v > us)) continue;
        // Compares against the log of the Poisson probability, with lgamma(k + 1) as ln k!,
        // because the factorial itself would overflow.
        if (std::log(v) + std::log(inverseAlpha) - std::log(a / (us * us) + b) <=
            -lambda + k * logLambda - std::lgamma(k + 1.0)) {
            return static_cast<int>(k);
        }
    }
}

double NextTDist_r(MtState* state, double degrees) {
    if (!(degrees > 0.0)) return 0.0;
    double z = NextNormal_r(state);
    double chi = NextChisq_r(state, degrees);
    return chi > 0.0 ? z / std::sqrt(chi / degrees) : 0.0;
}

double NextWeibull_r(MtState* state, double shape, double scale) {
    if (!(shape > 0.0 && scale > 0.0)) return 0.0;
    // The negated log of a uniform is a standard exponential; a shape of 1 leaves it merely
    // scaled.
    return scale * std::pow(-std::log(openUnit(state)), 1.0 / shape);
}
