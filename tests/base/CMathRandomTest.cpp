/*
 * Checks the random draws, the angle wrapping and the crossing test of CMathRandom. The draws
 * start from fixed srand48 seeds, so that a failure can be repeated, while the other functions are
 * held against tables of inputs and results.
 */
#include "base/CMathRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace {
constexpr float kPi = 3.14159265358979323846f;
// The circle in 2^20 steps, about 6e-6 radians each; two steps are the tolerance for a wrapped
// angle.
constexpr float kGrid = 2 * kPi / 1048576;
}  // namespace

TEST(CMathRandom, RandStaysWithinTheBoundsInEitherOrder) {
    srand48(1);
    struct Case {
        int a, b;
    };
    const Case cases[] = {{-1, 9}, {9, -1}, {5, 5}, {3, -3}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}};
    for (const Case& c : cases) {
        int low = std::min(c.a, c.b), high = std::max(c.a, c.b);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int r = CMathRandom::rand(c.a, c.b);
            ASSERT_GE(r, low) << c.a << " " << c.b;
            ASSERT_LE(r, high) << c.a << " " << c.b;
            seen.insert(r);
        }
        // Widened first, because INT32_MAX - INT32_MIN overflows an int. Only in a short range can
        // 2000 draws be expected to hit each value, such as the 11 from -1 to 9.
        if (static_cast<long long>(high) - low < 20) {
            EXPECT_EQ(seen.size(), size_t(high - low + 1));
        }
    }
}

TEST(CMathRandom, FrandDrawsOnTheGridOfTheScale) {
    srand48(2);
    for (int i = 0; i < 1000; ++i) {
        float f = CMathRandom::frand(0.5f, -0.5f, 10.0f);
        ASSERT_GE(f, -0.5f);
        ASSERT_LE(f, 0.5f);
        // A scale of 10 allows only tenths, so ten times the result is whole.
        ASSERT_NEAR(f * 10, std::round(f * 10), 1e-4);
    }
    EXPECT_EQ(CMathRandom::frand(0.25f, 3.0f, 0.0f), 0.25f);
    // 1e30 times 1e10 is beyond the largest float, yet the result must stay finite.
    float huge = CMathRandom::frand(-1e30f, 1e30f, 1e10f);
    EXPECT_TRUE(std::isfinite(huge));
}

TEST(CMathRandom, LoopAngleRadWrapsIntoMinusPiToPi) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {
        {kPi, -kPi},          {-kPi, -kPi},       {0.0f, 0.0f},          {1.0f, 1.0f},
        {3 * kPi, -kPi},      {kPi / 2, kPi / 2}, {-kPi / 2, -kPi / 2},  {-1.5f * kPi, 0.5f * kPi},
        {-2.5f * kPi, -0.5f * kPi}, {2.5f * kPi, 0.5f * kPi}, {-7.0f, -7.0f + 2 * kPi},
    };
    for (const Case& c : cases) {
        float r = CMathRandom::loopAngleRad(c.in);
        EXPECT_GE(r, -kPi) << c.in;
        EXPECT_LT(r, kPi) << c.in;
        // Around the circle: a float such as 3 pi may round to either side of the seam.
        double gap = std::fabs(std::remainder(double(r) - c.out, 2 * double(kPi)));
        EXPECT_LT(gap, 2 * kGrid) << c.in << " gave " << r;
    }
    EXPECT_EQ(CMathRandom::loopAngleRad(kPi), -kPi);
    EXPECT_EQ(CMathRandom::loopAngleRad(-kPi), -kPi);
}

TEST(CMathRandom, LoopAngleRadSurvivesHugeAndNonFiniteAngles) {
    // Near 1e10 neighbouring floats are 1024 apart, many turns of the circle, so only the range is
    // checked.
    for (float x : {1e10f, -1e10f, 1e30f, -1e30f, 3.4e38f, -3.4e38f}) {
        float r = CMathRandom::loopAngleRad(x);
        EXPECT_GE(r, -kPi) << x;
        EXPECT_LT(r, kPi) << x;
    }
    EXPECT_EQ(CMathRandom::loopAngleRad(NAN), 0.0f);
    EXPECT_EQ(CMathRandom::loopAngleRad(INFINITY), 0.0f);
}

TEST(CMathRandom, IsCrossPointIsOpenBelowAndClosedAbove) {
    struct Case {
        float a, b, c;
        bool crossed;
    };
    // The first value is tested against the span of the other two in either order: 2 lies in 0 to
    // 2, 0 does not, and the span 1 to 1 holds nothing.
    const Case cases[] = {{1, 0, 2, true},  {1, 2, 0, true},  {2, 0, 2, true},  {0, 0, 2, false},
                          {0, 2, 0, false}, {3, 0, 2, false}, {-1, 0, 2, false}, {1, 1, 1, false}};
    for (const Case& c : cases) EXPECT_EQ(CMathRandom::isCrossPoint(c.a, c.b, c.c), c.crossed) << c.a << c.b << c.c;
}
