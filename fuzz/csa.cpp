// Bytes as a CSA file: decoding and the reader; whatever it accepts must write and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Log.h"
#include "engine/record/KifuGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (SetLogToStderr(false), true);
  (void)quiet;
  std::string text;
  KIFU_ERROR e;
  if (!DecodeRecordText(std::string_view(reinterpret_cast<const char*>(data), size), &text, nullptr, &e)) return 0;
  KIFU_GAME g;
  if (ReadCsaText(text, &g, &e)) {
    std::string out;
    WriteCsaText(g, &out);
    KIFU_GAME back;
    if (!ReadCsaText(out, &back, &e) || back.moves.size() != g.moves.size()) __builtin_trap();
  }
  return 0;
}
