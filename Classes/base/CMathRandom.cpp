#include "base/CMathRandom.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
// Pi as a float holds it: the angles handed in are floats, so -pi and pi as the caller writes
// them land exactly on the ends of the range.
constexpr double kPi = static_cast<float>(3.14159265358979323846);
constexpr double kSteps = 1048576.0;  // 2^20 steps per turn

// Float to int without the undefined behaviour of an out-of-range cast.
int clampToInt(double value) {
    if (!(value > INT32_MIN)) return INT32_MIN;  // NaN lands here too
    if (value >= INT32_MAX) return INT32_MAX;
    return static_cast<int>(value);
}
}  // namespace

int CMathRandom::rand(int a, int b) {
    int64_t low = a < b ? a : b;
    int64_t span = static_cast<int64_t>(a < b ? b : a) - low + 1;
    return static_cast<int>(low + lrand48() % span);
}

float CMathRandom::frand(float a, float b, float scale) {
    if (scale == 0.0f) return a;
    int drawn = rand(clampToInt(static_cast<double>(a) * scale), clampToInt(static_cast<double>(b) * scale));
    return static_cast<float>(drawn / static_cast<double>(scale));
}

float CMathRandom::loopAngleRad(float radians) {
    if (!std::isfinite(radians)) return 0.0f;
    // Floor and a non-negative remainder, in doubles: negative angles wrap like positive ones
    // and no step count is ever cast to a narrower integer.
    double steps = std::floor((radians + kPi) * kSteps / (2.0 * kPi));
    double step = std::fmod(steps, kSteps);
    if (step < 0.0) step += kSteps;
    return static_cast<float>(step * (2.0 * kPi) / kSteps - kPi);
}

bool CMathRandom::isCrossPoint(float a, float b, float c) {
    float low = b < c ? b : c;
    float high = b < c ? c : b;
    return low < a && a <= high;
}
