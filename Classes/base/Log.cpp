#include "base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace {
LogHook& hookSlot() {
    static LogHook hook;
    return hook;
}
bool s_toStderr = true;
}  // namespace

void SetLogHook(LogHook hook) { hookSlot() = std::move(hook); }

void SetLogToStderr(bool on) { s_toStderr = on; }

void LogLine(const char* format, ...) {
    // Long lines are cut rather than allocated for: the log must work when memory is short.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (s_toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (hookSlot()) hookSlot()(line);
}
