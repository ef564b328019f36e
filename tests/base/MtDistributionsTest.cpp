/*
 * Checks random-number samplers in two ways. Statistical tests compare long runs of draws with
 * closed-form moments, a quartile share or a correlation. Exact tests seed a second state alike
 * and compare the next raw output, which shows how many outputs a call consumed. Each test seeds
 * its own local state, so the runs repeat exactly and the order of the tests does not matter.
 */
#include "base/MtDistributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Moments {
    double mean = 0, variance = 0;
};

// Every call reseeds with the same value, so each distribution is fed the same raw stream. The
// count must be positive, since both sums are divided by it.
Moments sample(const std::function<double(MtState*)>& draw, int count) {
    MtState state{};
    InitMt_r(&state, 4357);
    double sum = 0, sum2 = 0;
    for (int i = 0; i < count; ++i) {
        double x = draw(&state);
        sum += x;
        sum2 += x * x;
    }
    Moments m;
    m.mean = sum / count;
    // Mean of the squares minus the square of the mean. Dividing by count rather than count - 1
    // changes the result by one part in 200000, far inside the tolerance used here.
    m.variance = sum2 / count - m.mean * m.mean;
    return m;
}
}  // namespace

// Sample mean within five standard errors, sample variance within 10 %: a wrong parameter,
// a wrong scale or a missing term moves one of them far beyond that.
TEST(MtDistributions, MomentsMatchEachDistribution) {
    struct Case {
        std::string name;
        std::function<double(MtState*)> draw;
        double mean, variance;
    };
    // Expected values are the textbook formulas. The geometric sampler counts the successful trial
    // too: mean 1/0.25 = 4, variance 0.75/0.0625 = 12. Power 2 has a density proportional to x
    // squared on 0 to 1, so its mean is 3/4 and its variance 3/5 - 9/16 = 0.0375. Weibull takes
    // shape 2, then scale 3.
    const Case cases[] = {
        {"exponential", [](MtState* s) { return NextExp_r(s); }, 1.0, 1.0},
        {"normal", [](MtState* s) { return NextNormal_r(s); }, 0.0, 1.0},
        {"gamma 0.5", [](MtState* s) { return NextGamma_r(s, 0.5); }, 0.5, 0.5},
        {"gamma 3.5", [](MtState* s) { return NextGamma_r(s, 3.5); }, 3.5, 3.5},
        {"chi-square 4", [](MtState* s) { return NextChisq_r(s, 4); }, 4.0, 8.0},
        {"geometric 0.25", [](MtState* s) { return double(NextGeometric_r(s, 0.25)); }, 4.0, 12.0},
        {"triangle 0 1 4", [](MtState* s) { return NextTriangle_r(s, 0, 1, 4); }, 5.0 / 3, 13.0 / 18},
        {"binomial 50 0.3", [](MtState* s) { return double(NextBinomial_r(s, 50, 0.3)); }, 15.0, 10.5},
        {"binomial 40 0.8", [](MtState* s) { return double(NextBinomial_r(s, 40, 0.8)); }, 32.0, 6.4},
        {"beta 2 5", [](MtState* s) { return NextBeta_r(s, 2, 5); }, 2.0 / 7, 10.0 / 392},
        {"power 2", [](MtState* s) { return NextPower_r(s, 2); }, 0.75, 0.0375},
        {"logistic", [](MtState* s) { return NextLogistic_r(s); }, 0.0, kPi * kPi / 3},
        {"F 5 10", [](MtState* s) { return NextFDist_r(s, 5, 10); }, 1.25, 2600.0 / 1920},
        {"Poisson 4", [](MtState* s) { return double(NextPoisson_r(s, 4)); }, 4.0, 4.0},
        {"Poisson 100", [](MtState* s) { return double(NextPoisson_r(s, 100)); }, 100.0, 100.0},
        {"t 10", [](MtState* s) { return NextTDist_r(s, 10); }, 0.0, 1.25},
        {"Weibull 2 3", [](MtState* s) { return NextWeibull_r(s, 2, 3); }, 3 * 0.886226925, 9 * (1 - 0.785398163)},
    };
    const int count = 200000;
    for (const Case& c : cases) {
        Moments m = sample(c.draw, count);
        // The standard error is sqrt(variance / count); for the exponential the margin is 5 *
        // sqrt(1 / 200000), about 0.011.
        EXPECT_NEAR(m.mean, c.mean, 5 * std::sqrt(c.variance / count)) << c.name;
        EXPECT_NEAR(m.variance, c.variance, 0.1 * c.variance) << c.name;
    }
}

// A Cauchy variable has no finite mean or variance, so it cannot join the moments table. Its
// quartiles are tested instead: half of the draws must fall within -1 to 1.
TEST(MtDistributions, CauchyHasItsQuartilesAtMinusOneAndOne) {
    MtState state{};
    InitMt_r(&state, 3);
    int inside = 0;
    const int count = 100000;
    for (int i = 0; i < count; ++i) inside += std::fabs(NextCauchy_r(&state)) <= 1.0;
    // The standard error of this share is sqrt(0.25 / 100000), about 0.0016, so the margin is over
    // six of them.
    EXPECT_NEAR(inside / double(count), 0.5, 0.01);
}

// The twin shares the seed but draws no normals, so it can be stepped by hand to measure what the
// pair consumed.
TEST(MtDistributions, NormalCachesTheSecondDeviateOfEachPair) {
    MtState state{}, twin{};
    InitMt_r(&state, 11);
    InitMt_r(&twin, 11);
    NextNormal_r(&state);
    EXPECT_EQ(state.hasSpare, 1);
    double cached = state.spare;
    EXPECT_EQ(NextNormal_r(&state), cached);
    EXPECT_EQ(state.hasSpare, 0);
    // The pair cost exactly two uniforms of two outputs each.
    for (int i = 0; i < 4; ++i) NextMt_r(&twin);
    // Equal outputs here mean that both states stand at the same position; a second call that drew
    // afresh would have moved the first one further.
    EXPECT_EQ(NextMt_r(&state), NextMt_r(&twin));
}

// A raw word of 0 tempers to 0, so a state whose next two words are 0 makes the next uniform
// exactly 0: the case where Box-Muller would take the logarithm of 0.
TEST(MtDistributions, AUniformOfExactlyZeroNeverReachesALogarithm) {
    const std::function<double(MtState*)> draws[] = {
        [](MtState* s) { return NextNormal_r(s); },
        [](MtState* s) { return NextLogistic_r(s); },
        [](MtState* s) { return NextCauchy_r(s); },
        [](MtState* s) { return NextWeibull_r(s, 0.5, 1); },
        [](MtState* s) { return NextGamma_r(s, 0.3); },
        [](MtState* s) { return NextPower_r(s, 2); },
    };
    for (const auto& draw : draws) {
        MtState state{};
        InitMt_r(&state, 8);
        // One output is taken first so that words 1 and 2 are the next to be read. A freshly
        // seeded Mersenne Twister refills its table on the first draw, which would overwrite zeros
        // stored earlier.
        NextMt_r(&state);
        state.mt[1] = state.mt[2] = 0;
        // The check consumes outputs from a copy, leaving the zero words in place for the sampler.
        MtState probe = state;
        ASSERT_EQ(NextUnifEx_r(&probe), 0.0);
        EXPECT_TRUE(std::isfinite(draw(&state)));
    }
}

TEST(MtDistributions, UnitVectorsAndCorrelatedPairs) {
    MtState state{};
    InitMt_r(&state, 21);
    double sumZ2 = 0;
    const int count = 50000;
    for (int i = 0; i < count; ++i) {
        double v[3];
        NextUnitVect_r(&state, v, 3);
        ASSERT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0, 1e-12);
        // The three squares sum to 1, so by symmetry each averages 1/3 when directions are
        // uniform.
        sumZ2 += v[2] * v[2];
    }
    EXPECT_NEAR(sumZ2 / count, 1.0 / 3, 0.01);

    double sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < count; ++i) {
        double x, y;
        NextBinormal_r(&state, 0.6, &x, &y);
        sxy += x * y;
        sxx += x * x;
        syy += y * y;
    }
    // Correlation computed with both means taken as zero. Common scales cancel out, so this checks
    // the coefficient 0.6 but not the variances.
    EXPECT_NEAR(sxy / std::sqrt(sxx * syy), 0.6, 0.02);
}

// The refused calls all run on one state while its twin stays untouched; a single output consumed
// by any of them would separate the two streams.
TEST(MtDistributions, ParametersOutsideTheDomainGiveZeroWithoutDrawing) {
    MtState state{}, twin{};
    InitMt_r(&state, 5);
    InitMt_r(&twin, 5);
    EXPECT_EQ(NextGamma_r(&state, 0), 0);
    EXPECT_EQ(NextGamma_r(&state, -1), 0);
    // NaN makes every ordered comparison false, so a plain test for a value at or below zero would
    // let it through.
    EXPECT_EQ(NextGamma_r(&state, NAN), 0);
    EXPECT_EQ(NextChisq_r(&state, 0), 0);
    EXPECT_EQ(NextGeometric_r(&state, 0), 0);
    EXPECT_EQ(NextGeometric_r(&state, 1.5), 0);
    EXPECT_EQ(NextTriangle_r(&state, 1, 0, 2), 0);
    // Minimum, mode and maximum coincide, leaving a triangle of zero width.
    EXPECT_EQ(NextTriangle_r(&state, 1, 1, 1), 0);
    EXPECT_EQ(NextBinomial_r(&state, -1, 0.5), 0);
    EXPECT_EQ(NextBinomial_r(&state, 10, -0.1), 0);
    EXPECT_EQ(NextBeta_r(&state, 1, 0), 0);
    EXPECT_EQ(NextPower_r(&state, -1), 0);
    EXPECT_EQ(NextFDist_r(&state, 0, 1), 0);
    EXPECT_EQ(NextPoisson_r(&state, -2), 0);
    EXPECT_EQ(NextPoisson_r(&state, 1e300), 0);
    EXPECT_EQ(NextTDist_r(&state, -3), 0);
    EXPECT_EQ(NextWeibull_r(&state, 1, 0), 0);
    EXPECT_EQ(NextMt_r(&state), NextMt_r(&twin));

    // Edges inside the domain.
    EXPECT_EQ(NextGeometric_r(&state, 1.0), 1);
    EXPECT_EQ(NextBinomial_r(&state, 10, 1.0), 10);
    // Here 0 is the true result, not a refusal: no trials give no successes, and a Poisson mean of
    // 0 gives no events.
    EXPECT_EQ(NextBinomial_r(&state, 0, 0.5), 0);
    EXPECT_EQ(NextPoisson_r(&state, 0), 0);
}
