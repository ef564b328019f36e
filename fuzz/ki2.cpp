// Bytes as a KI2 record: moves without origin squares resolved against the position, the
// relative words, endings given as a summary line. Whatever the reader accepts must read back
// the same from KI2 and from KIF.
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
  if (!ReadKifRecord(text, &r, &e)) return 0;
  fuzz::RoundTrip(r, fuzz::WriteKi2, fuzz::ReadKif, fuzz::ALL & ~fuzz::TIMES, true);
  fuzz::RoundTrip(r, fuzz::WriteKif, fuzz::ReadKif, fuzz::ALL, true);
  return 0;
}
