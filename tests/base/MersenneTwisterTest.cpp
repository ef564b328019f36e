#include "base/MersenneTwister.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

TEST(MersenneTwister, SingleWordSeedFollowsTheStandardSequence) {
    MtState state{};
    InitMt_r(&state, 5489);
    EXPECT_EQ(NextMt_r(&state), 3499211612u);
    for (int i = 2; i < 10000; ++i) NextMt_r(&state);
    EXPECT_EQ(NextMt_r(&state), 4123659995u);

    // Across several regenerations of the vector and for another seed too.
    std::mt19937 reference(20260101u);
    InitMt_r(&state, 20260101u);
    for (int i = 0; i < 3 * 624 + 7; ++i) ASSERT_EQ(NextMt_r(&state), reference()) << "output " << i;
}

TEST(MersenneTwister, ArraySeedFollowsTheReferenceInitialisation) {
    const uint32_t keys[] = {0x123, 0x234, 0x345, 0x456};
    MtState state{};
    InitMtEx_r(&state, keys, 4);
    const uint32_t expected[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
    for (uint32_t value : expected) EXPECT_EQ(NextMt_r(&state), value);
}

TEST(MersenneTwister, UnseededStatesSeedThemselves) {
    DefaultMt = MtState{};
    EXPECT_EQ(NextMt_r(&DefaultMt), 3499211612u);
    EXPECT_EQ(DefaultMt.initialized, 1);

    MtState a{}, b{};
    std::vector<uint32_t> first, second;
    for (int i = 0; i < 4; ++i) first.push_back(NextMt_r(&a));
    for (int i = 0; i < 4; ++i) second.push_back(NextMt_r(&b));
    EXPECT_NE(first, second);

    // A bounded draw may be the first use of a state: seeding must not wipe the bound's
    // scaling in the middle of the draw (it did, and the draw never ended).
    MtState seeded{};
    InitMt_r(&seeded, 5489);
    DefaultMt = MtState{};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(NextIntEx_r(&DefaultMt, 81), NextIntEx_r(&seeded, 81));
    MtState other{};
    int r = NextIntEx_r(&other, 600);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 600);
    EXPECT_EQ(other.rangeN, 600);
}

TEST(MersenneTwister, UniformDoubleUsesTwoOutputsAt53Bits) {
    MtState state{}, raw{};
    InitMt_r(&state, 77);
    InitMt_r(&raw, 77);
    for (int i = 0; i < 1000; ++i) {
        uint32_t a = NextMt_r(&raw) >> 5, b = NextMt_r(&raw) >> 6;
        double u = NextUnifEx_r(&state);
        ASSERT_EQ(u, (a * 67108864.0 + b) / 9007199254740992.0);
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(MersenneTwister, IntegerBoundOfZeroOrLessDrawsNothing) {
    MtState state{}, twin{};
    InitMt_r(&state, 9);
    InitMt_r(&twin, 9);
    EXPECT_EQ(NextIntEx_r(&state, 0), 0);
    EXPECT_EQ(NextIntEx_r(&state, -5), 0);
    EXPECT_EQ(NextIntEx_r(&state, INT32_MIN), 0);
    EXPECT_EQ(NextMt_r(&state), NextMt_r(&twin));
}

// Chi-square over equal-width buckets of [0, n). The largest bound is where a plain modulo of
// 31-bit draws would be grossly biased (the low third twice as likely); the small ones catch
// a result range that is off by one. Critical values are those of p = 0.001.
TEST(MersenneTwister, IntegerDrawsAreUniform) {
    struct Case {
        int bound;
        int buckets;
        double critical;
    };
    const Case cases[] = {{7, 7, 22.46}, {1000, 10, 27.88}, {3 << 29, 6, 20.52}, {INT32_MAX, 10, 27.88}};
    for (const Case& c : cases) {
        MtState state{};
        InitMt_r(&state, 12345);
        const int draws = 120000;
        std::vector<int> counts(c.buckets, 0);
        for (int i = 0; i < draws; ++i) {
            int r = NextIntEx_r(&state, c.bound);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, c.bound);
            ++counts[static_cast<int64_t>(r) * c.buckets / c.bound];
        }
        double expected = static_cast<double>(draws) / c.buckets;
        double chi = 0;
        for (int n : counts) chi += (n - expected) * (n - expected) / expected;
        EXPECT_LT(chi, c.critical) << "bound " << c.bound;
    }
}

TEST(MersenneTwister, IntegerDrawsReachEveryValueAndCacheTheScaling) {
    MtState state{};
    InitMt_r(&state, 1);
    EXPECT_EQ(NextIntEx_r(&state, 1), 0);
    std::vector<bool> seen(5, false);
    for (int i = 0; i < 200; ++i) seen[NextIntEx_r(&state, 5)] = true;
    EXPECT_EQ(seen, std::vector<bool>(5, true));
    EXPECT_EQ(state.rangeN, 5);
    EXPECT_EQ(state.rangeScaled, 5u << 28);
    EXPECT_EQ(state.rangeShift, 28);
}
