// syougi-usi: the engine for shogi GUIs, speaking USI on stdin and stdout. Every reply line is
// flushed at once. At the end of input the last go is still answered, so that commands can be
// piped in from a file.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/Log.h"
#include "usi/UsiEngine.h"

int main() {
  std::signal(SIGPIPE, SIG_IGN);  // a GUI that went away ends the input, not the process
  SetLogToStderr(false);          // the controller logs every move; GUIs read stdout only
  UsiEngine engine([](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });
  std::string line;
  while (std::getline(std::cin, line)) {
    if (engine.Handle(line)) continue;
    // quit: a search that does not stop within a second is left to the end of the process.
    if (!engine.Quit(1000)) {
      std::fflush(stdout);
      std::_Exit(0);
    }
    return 0;
  }
  // The input ended without quit (commands piped in): the last go still gets its answer.
  engine.Finish();
  return 0;
}
