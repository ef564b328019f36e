// syougi-cli mate [--nodes N] [--level L] [--start] POSITION
// syougi-cli mate --hissi [--depth D] [--nodes N] [--start] POSITION
// Solves a mate by checks for the side to move and prints the verified mating line in USI
// moves, "nomate" or "unknown" as the last line (exit status 0, 1, 3); nodes, time and
// nodes per second go to stderr. POSITION is an SFEN, "startpos [moves ...]" or a KIF or CSA
// file (its final position, or with --start its starting one).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "Position.h"
#include "engine/board/Sfen.h"
#include "engine/hash/SyoHash.h"
#include "engine/mate/MateLine.h"
#include "engine/mate/TumeBoard.h"
#include "engine/search/SyoThink.h"

namespace {

int Refuse(const std::string& why) {
  std::fprintf(stderr, "mate: %s\n", why.c_str());
  return 2;
}

bool ParseCount(const char* text, long long low, long long high, long long* out) {
  if (!text || !*text) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  *out = v;
  return true;
}

void Figures(int64_t nodes, double seconds) {
  const double rate = seconds > 0 ? static_cast<double>(nodes) / seconds : 0;
  std::fprintf(stderr, "nodes %lld time %.3f s nodes/s %.0f\n", static_cast<long long>(nodes),
               seconds, rate);
}

}  // namespace

int RunMate(int argc, char** argv) {
  MATE_OPTIONS options;
  bool start = false, hissi = false;
  long long depth = 9;
  std::vector<std::string> words;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    long long v;
    if (a == "--nodes") {
      if (k + 1 >= argc || !ParseCount(argv[k + 1], 1, 1LL << 40, &v))
        return Refuse("--nodes needs a count from 1 up");
      options.nodes = v;
      ++k;
    } else if (a == "--level") {
      if (k + 1 >= argc || !ParseCount(argv[k + 1], 0, 8, &v))
        return Refuse("--level needs a level from 0 to 8");
      options.level = static_cast<int>(v);
      ++k;
    } else if (a == "--depth") {
      if (k + 1 >= argc || !ParseCount(argv[k + 1], 1, 11, &v) || v % 2 == 0)
        return Refuse("--depth needs an odd depth from 1 to 11");
      depth = v;
      ++k;
    } else if (a == "--hissi") {
      hissi = true;
    } else if (a == "--start") {
      start = true;
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      return Refuse("unknown option '" + a + "'");
    } else {
      words.push_back(a);
    }
  }
  if (words.empty()) return Refuse("no position given");
  if (hissi && options.level >= 0) return Refuse("--hissi and --level do not go together");
  SetLogToStderr(false);

  SyoHash* hash = SyoHash::Create();
  auto board = std::make_unique<SyoThink>();
  board->hashLink = hash;
  hash->board = board.get();
  hash->HashInit();
  int player = 0;
  std::string error;
  int moveNumber = 1;
  if (!CliSetPosition(board.get(), words, &player, &moveNumber, &error, start))
    return Refuse(error);
  hash->HashEntryMake();
  const int defenderKing = tume::KingSquare(*board, 1 - player);
  if (defenderKing < 0) return Refuse("the side not to move has no king on the board");
  if (board->IsAttacked(defenderKing, player)) return Refuse("the side not to move is in check");
  SetLogToStderr(true);

  if (hissi) {
    const HISSI_RESULT r = SolveHissi(board.get(), player, static_cast<int>(depth), options);
    Figures(r.nodes, r.seconds);
    if (r.verdict == MATE_FOUND) {
      std::printf("%s\n", MoveToUsi(r.move).c_str());
      return 0;
    }
    std::printf("unknown\n");
    return 3;
  }

  const MATE_RESULT r = SolveMate(board.get(), player, options);
  Figures(r.nodes, r.seconds);
  if (r.verdict == MATE_FOUND) {
    std::string text;
    for (const MOVE_TE& m : r.line) {
      if (!text.empty()) text += ' ';
      text += MoveToUsi(m);
    }
    std::printf("%s\n", text.c_str());
    return 0;
  }
  if (r.verdict == MATE_NONE) {
    std::printf("nomate\n");
    return 1;
  }
  std::printf("unknown\n");
  return 3;
}
