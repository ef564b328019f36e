// syougi-cli book [--files a.kif,b.kif] [SFEN | startpos [moves ...] | moves ...]
// Loads the opening book and prints its move for the position in USI notation, or "none".
// Without --files it reads the game's two book files from the content folder beside the
// executable, or from the checkout the executable was built in.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/board/Sfen.h"
#include "engine/record/ContentFolder.h"
#include "engine/record/SyoOpening.h"

namespace {

int Usage() {
  std::fprintf(
      stderr,
      "usage: syougi-cli book [--files a.kif,b.kif] [SFEN | startpos [moves M...] | M...]\n");
  return 2;
}

}  // namespace

int RunBook(int argc, char** argv) {
  std::string files;
  std::vector<std::string> words;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--files") == 0) {
      if (k + 1 >= argc) return Usage();
      files = argv[++k];
    } else {
      words.push_back(argv[k]);
    }
  }
  SetLogToStderr(true);  // an unreadable book file explains itself in the log line

  std::string folder;
  if (files.empty()) {
    files = OPENING_BOOK_FILES;
    folder = ContentFolderBesideProgram();
    if (folder.empty()) {
      std::fprintf(stderr, "book: no content/syougi folder beside the executable or above it\n");
      return 2;
    }
  }
  SyoOpening book(files.c_str());
  int unreadable = 0;
  book.LoadFiles(folder.c_str(), &unreadable);
  if (unreadable > 0) return 2;

  // The position: an SFEN (with "sfen" or not), or moves from the even start.
  size_t first = 0;
  std::string sfen = kSfenHirate;
  if (!words.empty() && words[0] == "startpos") {
    first = 1;
  } else if (!words.empty() && (words[0] == "sfen" || words[0].find('/') != std::string::npos)) {
    first = words[0] == "sfen" ? 1 : 0;
    sfen.clear();
    for (; first < words.size() && words[first] != "moves"; ++first) {
      if (!sfen.empty()) sfen += ' ';
      sfen += words[first];
    }
  }
  if (first < words.size() && words[first] == "moves") ++first;

  SetLogToStderr(false);  // a refused position explains itself below, in one line
  SFEN_POSITION pos;
  std::string error;
  auto board = std::make_unique<SyoBan>();
  if (!SfenRead(sfen, &pos, &error) || !board->SetSituation(pos.setup)) {
    std::fprintf(stderr, "book: %s\n", error.empty() ? "position refused" : error.c_str());
    return 2;
  }
  int player = pos.player;
  int n = pos.moveNumber;
  for (size_t k = first; k < words.size(); ++k, ++n, player = !player) {
    MOVE_TE m;
    if (!MoveFromUsi(board.get(), words[k], player, &m)) {
      std::fprintf(stderr, "book: move %d '%s' is not legal here\n", n, words[k].c_str());
      return 2;
    }
    board->Move(m, 0);
    board->KikiStackClear();
  }

  MOVE_TE move;
  std::puts(book.Check(*board, n, player, &move) ? MoveToUsi(move).c_str() : "none");
  return 0;
}
