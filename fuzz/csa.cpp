// Bytes as a CSA file: decoding and the reader; whatever it accepts must write and read back
// with its headers, comments, times and ending.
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
  if (!ReadCsaRecord(text, &r, &e)) return 0;
  fuzz::RoundTrip(r, fuzz::WriteCsa, ReadCsaRecord, fuzz::TEXT | fuzz::TIMES | fuzz::ENDING, true);
  return 0;
}
