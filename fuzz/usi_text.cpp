// Bytes as USI text: a "position" line, "sfen ...", or a bare SFEN with or without moves.
// Whatever the reader accepts must write and read back to the same start and moves.
#include <cstddef>
#include <cstdint>
#include <string>

#include "RecordCheck.h"
#include "base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (SetLogToStderr(false), true);
  (void)quiet;
  std::string text;
  if (!fuzz::Decode(data, size, &text)) return 0;
  GAME_RECORD r;
  KIFU_ERROR e;
  if (!ReadUsiRecord(text, &r, &e)) return 0;
  fuzz::RoundTrip(r, fuzz::WriteUsi, ReadUsiRecord, fuzz::NUMBER, true);
  // A start that USI can hold, KIF can hold too.
  fuzz::RoundTrip(r, fuzz::WriteKif, fuzz::ReadKif, fuzz::NUMBER, false);
  return 0;
}
