#pragma once
// The random, angle and range helpers of the game's math class. They need nothing but the
// standard library, so they live here; the vector, matrix and quaternion operations sit on the
// runtime's math library and join them in the class that derives from this one.

class CMathRandom {
public:
    // An integer between a and b inclusive, in either order, from the C library's 48-bit
    // generator.
    static int rand(int a, int b);
    // A value between a and b on a grid of 1 / scale. A scale of 0 gives a.
    static float frand(float a, float b, float scale);
    // Wraps an angle in radians into [-pi, pi), on a grid of 2^20 steps per turn. Angles of
    // any sign and size wrap; an angle that is not a number (or infinite) gives 0.
    static float loopAngleRad(float radians);
    // True when a lies in the half-open span (min(b, c), max(b, c)].
    static bool isCrossPoint(float a, float b, float c);
};
