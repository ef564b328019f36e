/*
 * Computes the Euclidean length that Vec2::distance() applies to a difference.
 */
#include "runtime/core/Types.h"

#include <cmath>

namespace rt {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

}  // namespace rt
