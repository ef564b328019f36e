#pragma once
// Collects the log lines written while it lives, keeping stderr quiet, so a test can check that
// a refusal or a damaged file was reported exactly once.

#include <string>
#include <vector>

#include "base/Log.h"

class LogCapture {
public:
    LogCapture() {
        SetLogToStderr(false);
        SetLogHook([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        SetLogHook(nullptr);
        SetLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;
};
