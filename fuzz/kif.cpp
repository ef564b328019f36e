// Bytes as a KIF file: decoding, the reader with its variations, comments and fouls, and the
// several-game reader of books. Whatever the reader accepts must read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RecordCheck.h"
#include "base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (SetLogToStderr(false), true);
  (void)quiet;
  std::string text;
  if (!fuzz::Decode(data, size, &text)) return 0;
  GAME_RECORD r;
  KIFU_ERROR e;
  if (ReadKifRecord(text, &r, &e)) {
    fuzz::RoundTrip(r, fuzz::WriteKif, fuzz::ReadKif, fuzz::ALL, true);
    fuzz::RoundTrip(r, fuzz::WriteCsa, ReadCsaRecord, fuzz::MOVES, false);
  }
  std::vector<KIFU_GAME> games;
  ReadKifGames(text, &games, &e);
  return 0;
}
