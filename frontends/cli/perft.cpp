// syougi-cli perft DEPTH [SFEN] [--divide] [--engine-rules]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/Log.h"
#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"

// Takes its options in any order, sets up the position and times one count from it. With --divide
// it adds up the per-move counts from PerftDivide, otherwise Perft gives the total directly. A bad
// depth or a position SfenSetup refuses returns 2 before any counting starts.
int RunPerft(int argc, char** argv) {
  int depth = -1;
  bool divide = false;
  int rules = PERFT_EXACT_RULES;
  std::string sfen;
  // The first word that is not a known option must be the depth. Later ones are joined with single
  // spaces, so an SFEN typed without quotes still arrives whole.
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--divide") == 0) {
      divide = true;
    } else if (std::strcmp(argv[k], "--engine-rules") == 0) {
      rules = PERFT_ENGINE_RULES;
    } else if (depth < 0) {
      char* end = nullptr;
      long value = std::strtol(argv[k], &end, 10);
      // A word without digits leaves end at its start, and "5x" leaves it on the x; both are
      // refused.
      if (end == argv[k] || *end != '\0' || value < 0 || value > 20) {
        std::fprintf(stderr, "perft: bad depth '%s'\n", argv[k]);
        return 2;
      }
      depth = static_cast<int>(value);
    } else {
      if (!sfen.empty()) sfen += ' ';
      sfen += argv[k];
    }
  }
  if (depth < 0) {
    std::fprintf(stderr, "usage: syougi-cli perft DEPTH [SFEN] [--divide] [--engine-rules]\n");
    return 2;
  }
  if (sfen.empty()) sfen = kSfenHirate;

  SetLogToStderr(false);  // a refused set-up explains itself below, in one line
  auto board = std::make_unique<SyoBan>();
  int player = 0;
  std::string error;
  if (!SfenSetup(board.get(), sfen, &player, &error)) {
    std::fprintf(stderr, "perft: %s\n", error.c_str());
    return 2;
  }

  auto start = std::chrono::steady_clock::now();
  uint64_t total = 0;
  // Depth 0 has no first move to split by, so --divide then gives the plain count.
  if (divide && depth > 0) {
    static MOVE_TE moves[MOVE_LIST_MAX];
    static uint64_t counts[MOVE_LIST_MAX];
    int n = PerftDivide(board.get(), player, depth, rules, moves, counts);
    for (int k = 0; k < n; ++k) {
      std::printf("%s %llu\n", MoveToUsi(moves[k]).c_str(),
                  static_cast<unsigned long long>(counts[k]));
      total += counts[k];
    }
  } else {
    total = Perft(board.get(), player, depth, rules);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%llu\n", static_cast<unsigned long long>(total));
  std::fprintf(stderr, "%.3f s, %.0f nodes/s\n", seconds, seconds > 0 ? total / seconds : 0.0);
  return 0;
}
