// The SFEN reader on arbitrary bytes: it must refuse or accept without a fault, an accepted
// position must lay out on the board, and the board's own SFEN must read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SyoBan* board = [] {
    SetLogToStderr(false);
    return new SyoBan();
  }();
  std::string text(reinterpret_cast<const char*>(data), size);
  int player = 0;
  std::string error;
  if (!SfenSetup(board, text, &player, &error)) return 0;
  std::string again = SfenWrite(*board, player);
  SFEN_POSITION pos;
  if (!SfenRead(again, &pos, &error)) std::abort();
  static MOVE_TE moves[MOVE_LIST_MAX];
  int n = LegalMoveAll(board, moves, player, PERFT_EXACT_RULES);
  for (int k = 0; k < n; ++k) {
    board->Move(moves[k], 0);
    board->ReMove(moves[k], 0);
  }
  return 0;
}
