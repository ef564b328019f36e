#pragma once
// The one log of the whole system: every diagnostic is one formatted line, without levels.
// The engine, the runtime and the screens all write here. Lines go to stderr; a hook lets a
// test (or a front end) read every line as it is written.

#include <functional>
#include <string>

// Writes one printf-style line (a trailing newline is added when missing).
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every line, without its newline. Passing an empty hook removes it.
using LogHook = std::function<void(const std::string& line)>;
void SetLogHook(LogHook hook);

// When off, lines reach only the hook (quiet tests, machine-read command-line output).
void SetLogToStderr(bool on);
