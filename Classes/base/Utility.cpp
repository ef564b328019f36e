/*
 * Formats a number of seconds as clock text.
 */
#include "base/Utility.h"

#include <cstdio>

namespace ASystem {

std::string Utility::sec2String(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    if (seconds >= 3600) {
        // For 3725 seconds the parts are 1, 62 % 60 = 2 and 5, giving 1:02:05.
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    }
    return text;
}

}  // namespace ASystem
