/*
 * Turns the words of a command line into a board, a side to move and a move number. A lone
 * argument naming an existing file is read as a game record; anything else is split into words,
 * read as a start position and followed by its moves, each checked against the board as it then
 * stands. Both paths end by clearing the attack stack and rebuilding the attack maps. A refusal
 * part way can leave the board and the outputs already changed, so they count only when the result
 * is true.
 */
#include "Position.h"

#include <sys/stat.h>

#include "engine/board/Sfen.h"
#include "engine/board/SyoBan.h"
#include "engine/record/KifuGame.h"

namespace {

// A directory or a missing path gives false, and the argument is then read as position text.
bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A position is often quoted as one argument ("sfen ... moves 7g7f"): every argument is split
// at its spaces.
std::vector<std::string> Words(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  for (const std::string& a : args) {
    size_t at = 0;
    while (at < a.size()) {
      const size_t begin = a.find_first_not_of(" \t", at);
      if (begin == std::string::npos) break;
      const size_t end = a.find_first_of(" \t", begin);
      words.push_back(a.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
      at = end == std::string::npos ? a.size() : end;
    }
  }
  return words;
}

}  // namespace

bool CliSetPosition(SyoBan* board, const std::vector<std::string>& args, int* player,
                    int* moveNumber, std::string* error, bool start) {
  // The two keywords are excluded first, so a file that happens to be called "startpos" or "sfen"
  // does not hide them.
  if (args.size() == 1 && args[0] != "startpos" && args[0] != "sfen" && IsFile(args[0])) {
    const std::string& path = args[0];
    KIFU_GAME game;
    KIFU_ERROR e;
    if (!ReadRecordGameFile(path.c_str(), &game, &e)) {
      *error = path;
      if (e.line > 0) error->append(":").append(std::to_string(e.line));
      error->append(": ").append(e.reason);
      return false;
    }
    if (!SetupKifuBoard(game, board)) {
      *error = path + ": the start position is refused";
      return false;
    }
    if (!start && !ReplayKifuGame(game, board)) {
      *error = path + ": the game does not replay";
      return false;
    }
    // Sides alternate from the first player: with firstPlayer 0 and 5 moves played, side 1 is to
    // move and the next move is number 6.
    const int played = start ? 0 : static_cast<int>(game.moves.size());
    *player = (game.firstPlayer + played) % 2;
    *moveNumber = 1 + played;
    board->KikiStackClear();
    board->KikiCreate();
    return true;
  }
  const std::vector<std::string> words = Words(args);
  size_t first = 0;
  std::string sfen = kSfenHirate;
  // With no words the even start stands. A leading "moves" is not skipped here, because the check
  // below expects to find it.
  if (words.empty() || words[0] == "startpos" || words[0] == "moves") {
    first = !words.empty() && words[0] == "startpos" ? 1 : 0;
  } else {
    first = words[0] == "sfen" ? 1 : 0;
    sfen.clear();
    for (; first < words.size() && words[first] != "moves"; ++first) {
      if (!sfen.empty()) sfen += ' ';
      sfen += words[first];
    }
  }
  if (first < words.size()) {
    if (words[first] != "moves") {
      *error = "expected 'moves', found '" + words[first] + "'";
      return false;
    }
    ++first;
  }
  // SfenSetup hands back only the side to move, so the text is also read on its own to get the
  // move number.
  SFEN_POSITION pos;
  if (!SfenRead(sfen, &pos, error)) return false;
  if (!SfenSetup(board, sfen, player, error)) return false;
  *moveNumber = pos.moveNumber;
  for (size_t k = first; k < words.size(); ++k) {
    MOVE_TE m;
    // The word is matched against the current board and side, so the moves must be played strictly
    // in order.
    if (!MoveFromUsi(board, words[k], *player, &m)) {
      *error = "move " + std::to_string(*moveNumber) + " '" + words[k] + "' is not legal here";
      return false;
    }
    board->Move(m, 0);
    // None of these moves is taken back, so nothing stacked for them has to be kept from one to
    // the next.
    board->KikiStackClear();
    *player = !*player;
    ++*moveNumber;
  }
  board->KikiStackClear();
  board->KikiCreate();
  return true;
}
