#pragma once
// Small text helpers of the shell.

#include <string>

namespace ASystem {

class Utility {
public:
    Utility() = default;
    virtual ~Utility() = default;

    // A time allowance as the clock shows it: "m:ss" below an hour, "h:mm:ss" from an hour
    // up. Negative times show as 0:00.
    static std::string sec2String(int seconds);
};

}  // namespace ASystem
