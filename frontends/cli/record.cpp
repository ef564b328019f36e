// syougi-cli convert IN OUT: a KIF or CSA record to KIF or CSA, chosen by extension.
// syougi-cli show FILE: the final position of a record as a board diagram and one SFEN line.
// A fault in a record prints its line and exits with status 2.

#include <cstdio>
#include <memory>
#include <string>

#include "base/Log.h"
#include "engine/board/Sfen.h"
#include "engine/record/KifuGame.h"

namespace {

int Fault(const char* path, const KIFU_ERROR& e) {
  if (e.line > 0) {
    std::fprintf(stderr, "%s:%d: %s\n", path, e.line, e.reason.c_str());
  } else {
    std::fprintf(stderr, "%s: %s\n", path, e.reason.c_str());
  }
  return 2;
}

void PrintDiagram(const SyoBan& b, int player) {
  int setup[SETUP_SIZE];
  SetupFromBanArray(b.ban, setup);
  std::string text;
  WriteKifDiagram(setup, &text);
  std::fputs(text.c_str(), stdout);
  std::puts(player ? "後手番" : "先手番");
}

}  // namespace

int RunConvert(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: syougi-cli convert IN OUT (.kif, .kifu or .csa)\n");
    return 2;
  }
  SetLogToStderr(false);
  KIFU_GAME game;
  KIFU_ERROR e;
  if (!ReadRecordGameFile(argv[1], &game, &e)) return Fault(argv[1], e);
  if (!WriteRecordGameFile(argv[2], game, &e)) return Fault(argv[2], e);
  std::printf("%zu moves\n", game.moves.size());
  return 0;
}

int RunShow(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: syougi-cli show FILE\n");
    return 2;
  }
  SetLogToStderr(false);
  KIFU_GAME game;
  KIFU_ERROR e;
  if (!ReadRecordGameFile(argv[1], &game, &e)) return Fault(argv[1], e);
  std::unique_ptr<SyoBan> b(NewScratchBoard());
  if (!ReplayKifuGame(game, b.get()))
    return Fault(argv[1], KIFU_ERROR{0, "the game does not replay"});
  int player = (game.firstPlayer + static_cast<int>(game.moves.size())) % 2;
  PrintDiagram(*b, player);
  std::printf("%s\n", SfenWrite(*b, player).c_str());
  return 0;
}
