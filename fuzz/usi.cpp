// The USI command reader on arbitrary bytes, line by line as the engine reads stdin: every
// line is split into words and read as the command it names; an accepted position is laid out
// and must hold its moves, an accepted go must give a think time, and nothing may fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "usi/UsiClock.h"
#include "usi/UsiDeclare.h"
#include "usi/UsiGame.h"
#include "usi/UsiReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SyoBan* scratch = [] {
    SetLogToStderr(false);
    return new SyoBan();
  }();
  static SyoBan* replay = new SyoBan();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

    const auto words = UsiWords(line);
    if (words.empty()) continue;
    std::string error;
    if (words[0] == "go") {
      UsiGo go;
      if (UsiReadGo(words, &go, &error)) {
        const long long ms = UsiThinkTime(go, 0, 300);
        if (ms == 0 || ms < -1) std::abort();
      } else if (error.empty()) {
        std::abort();
      }
    } else if (words[0] == "setoption") {
      std::string name, value;
      if (UsiReadSetOption(words, &name, &value, &error) && name.empty()) std::abort();
    } else if (words[0] == "position") {
      UsiPositionText position;
      if (!UsiReadPosition(words, &position, &error)) continue;
      UsiGame game;
      if (!UsiReadGame(position, scratch, &game, &error)) continue;
      if (game.moves.size() > static_cast<size_t>(USI_GAME_MOVES_MAX)) std::abort();
      if (!UsiPlayGame(game, replay)) std::abort();
      UsiMayDeclare(*replay, game.ToMove());
    }
  }
  return 0;
}
