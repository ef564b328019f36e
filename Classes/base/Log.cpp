#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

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
    // Only a hook, which takes a string, costs an allocation.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    size_t length = std::strlen(buffer);
    while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r')) --length;
    buffer[length] = '\0';
    if (s_toStderr) std::fprintf(stderr, "%s\n", buffer);
    if (hookSlot()) hookSlot()(std::string(buffer, length));
}
