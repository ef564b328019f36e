// Bytes as a KIF file: decoding, the single-game reader and the several-game reader of books.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/record/KifuGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (SetLogToStderr(false), true);
  (void)quiet;
  std::string text;
  KIFU_ERROR e;
  if (!DecodeRecordText(std::string_view(reinterpret_cast<const char*>(data), size), &text, nullptr, &e)) return 0;
  KIFU_GAME g;
  if (ReadKifText(text, &g, &e)) {
    std::string out;
    WriteKifText(g, &out);
    KIFU_GAME back;
    if (!ReadKifText(out, &back, &e) || back.moves.size() != g.moves.size()) __builtin_trap();
  }
  std::vector<KIFU_GAME> games;
  ReadKifGames(text, &games, &e);
  return 0;
}
