#include "screens/MapTime.h"

#include <cmath>
#include <cstdio>

const char* getStringTime(float seconds, bool withFraction) {
  static char buffer[64];
  // Converting a float outside the int range is undefined; the stamina notice subtracts two
  // wall-clock readings, so anything is possible after the clock moves.
  if (!(seconds > 0.0f)) seconds = 0.0f;
  if (seconds > 1.0e7f) seconds = 1.0e7f;
  int whole = static_cast<int>(seconds);
  int m = static_cast<int>(seconds / 60);
  int s = whole % 60;
  int f = static_cast<int>((seconds - whole) * 100);
  if (withFraction) {
    if (m != 0) {
      std::snprintf(buffer, sizeof buffer, "%2d:%02d:%02d", m, s, f);
    } else {
      std::snprintf(buffer, sizeof buffer, "%02d:%02d", s, f);
    }
  } else if (m != 0) {
    std::snprintf(buffer, sizeof buffer, "%2d:%02d", m, s);
  } else {
    std::snprintf(buffer, sizeof buffer, "%02d", s);
  }
  return buffer;
}
