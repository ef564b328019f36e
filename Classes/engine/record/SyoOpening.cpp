/*
 * Holds an opening book as games of two-byte moves and looks up the move played from a given
 * position. Loading reads files into games, and AddGame replays each one on a board while encoding
 * it. Check replays the stored games from the even start and compares the position reached with
 * the one asked about. Loading has to come first, since Check finds nothing in an empty book. The
 * object owns the encoded games and one scratch board, made at the first lookup and reused after
 * that.
 */
#include "engine/record/SyoOpening.h"

#include <cstring>
#include <memory>

#include "base/Log.h"
#include "engine/record/Kifu.h"
#include "engine/record/KifuGame.h"

namespace {

// Maps rows 2 to 10 and columns 1 to 9 onto 1 to 81, with column 9 first in each row: 0x29 gives
// 1, 0x77 gives 9 * 5 + 3 = 48 and 0xA1 gives 81.
int KisenSquare(int sq) { return 9 * ((sq >> 4) - 2) + (10 - (sq & 0x0F)); }

}  // namespace

SyoOpening::SyoOpening(const char* list) : names(list ? list : "") {}

SyoOpening::~SyoOpening() {
  for (unsigned char* g : games) delete[] g;
  delete scratch;
}

// Compares board squares and both hands, but not the side to move.
bool SyoOpening::IsSameBan(const SyoBan& a, const SyoBan& b) {
  for (int row = 2; row <= 10; ++row) {
    for (int col = 1; col <= 9; ++col) {
      int sq = (row << 4) | col;
      if (a.ban[sq] != b.ban[sq]) return false;
    }
  }
  for (int kind = 1; kind <= 7; ++kind) {
    if (a.ban[0xD0 + kind] != b.ban[0xD0 + kind] || a.ban[0xF0 + kind] != b.ban[0xF0 + kind]) return false;
  }
  return true;
}

// `n` is the 1-based number of the move wanted, so n - 1 moves are replayed first. The first game
// that reaches the position with a legal move wins.
int SyoOpening::Check(const SyoBan& ban, int n, int player, MOVE_TE* move) {
  if (gameCount == 0 || n < 1 || !move) return 0;
  if (!scratch) scratch = NewScratchBoard();
  // Counts back from the asked move: for n = 3 and player 0, move 0 is player 0's and move 1 is
  // player 1's.
  auto plyPlayer = [&](int k) { return ((k - (n - 1)) % 2 == 0) ? player : !player; };
  for (int g = 0; g < gameCount; ++g) {
    const unsigned char* game = games[g];
    scratch->Init_Hirate();
    bool replayed = true;
    for (int k = 0; k < n - 1; ++k) {
      int to = game[2 * k], from = game[2 * k + 1];
      // The zero that ends a stored game stops the replay here, which keeps a large `n` from
      // reading past the array.
      if (to == 0 || to == 0xFF) {
        replayed = false;
        break;
      }
      MOVE_TE m;
      CKifu::Kisen2MoveTe(*scratch, from, to, plyPlayer(k), &m);
      if (!scratch->IsMove(m, plyPlayer(k))) {
        replayed = false;
        break;
      }
      scratch->Move(m, 0);
      scratch->KikiStackClear();
    }
    if (!replayed || !IsSameBan(*scratch, ban)) continue;
    int to = game[2 * (n - 1)], from = game[2 * (n - 1) + 1];
    if (to == 0 || to == 0xFF) continue;
    // Decoded on the asked position itself: the scratch board's piece indices may name other
    // physical pieces than the caller's board does.
    MOVE_TE m;
    CKifu::Kisen2MoveTe(ban, from, to, player, &m);
    if (ban.IsMove(m, player)) {
      *move = m;
      return 1;
    }
  }
  return 0;
}

// The two closing zeros are the end mark Check depends on. The destructor frees the array.
void SyoOpening::AddEncodedGame(const std::vector<unsigned char>& bytes) {
  unsigned char* g = new unsigned char[bytes.size() + 2];
  std::memcpy(g, bytes.data(), bytes.size());
  g[bytes.size()] = 0;
  g[bytes.size() + 1] = 0;
  games.push_back(g);
  gameCount = static_cast<int>(games.size());
}

int SyoOpening::AddGame(const std::vector<MOVE_TE>& moves) {
  std::unique_ptr<SyoBan> b(NewScratchBoard());
  b->Init_Hirate();
  std::vector<unsigned char> bytes;
  int player = 0;
  for (const MOVE_TE& m : moves) {
    // Promotion adds 100: square 48 becomes 148, and the largest value, 181, still fits a byte.
    int to = KisenSquare(m.to) + (m.nari ? 100 : 0);
    int from;
    if (Uty_IsBanIn(m.from)) {
      from = KisenSquare(m.from);
    } else {
      // Drops count the pieces of the kinds held before this one, rook first.
      int base = player ? 0xF0 : 0xD0, before = 0;
      int kind = m.from - base;
      if (kind < 1 || kind > 7) return 0;
      // The counts must be those before the move is played. With one piece of kind 7 and one of
      // kind 5 in hand, a drop of kind 1 gives 102 + 2 = 104.
      for (int k = 7; k > kind; --k) before += b->ban[base + k];
      from = 102 + before;
    }
    bytes.push_back(static_cast<unsigned char>(to));
    bytes.push_back(static_cast<unsigned char>(from));
    // Decodes the two bytes again and plays the result, so a game is stored only if Check can
    // replay it.
    MOVE_TE check;
    CKifu::Kisen2MoveTe(*b, from, to, player, &check);
    if (!b->IsMove(check, player)) return 0;
    b->Move(check, 0);
    b->KikiStackClear();
    player = !player;
  }
  AddEncodedGame(bytes);
  return 1;
}

// Returns -1 for a file that cannot be read, else the number of games added, which may be 0.
int SyoOpening::LoadFile(const char* path) {
  std::string bytes, text;
  KIFU_ERROR e;
  if (!ReadRecordFile(path, &bytes, &e) || !DecodeRecordText(bytes, &text, nullptr, &e)) {
    LogLine("book: cannot read %s: %s", path, e.reason.c_str());
    return -1;
  }
  std::vector<KIFU_GAME> list;
  if (!ReadKifGames(text, &list, &e)) {
    LogLine("book: %s: line %d: %s", path, e.line, e.reason.c_str());
    return -1;
  }
  KIFU_GAME hirate;
  int added = 0;
  for (const KIFU_GAME& g : list) {
    // Check begins each replay at the even start with player 0, so other games could not be
    // matched.
    if (std::memcmp(g.setup, hirate.setup, sizeof hirate.setup) != 0 || g.firstPlayer != 0) {
      LogLine("book: %s: a game not from the even start is left out", path);
      continue;
    }
    if (AddGame(g.moves)) {
      ++added;
    } else {
      LogLine("book: %s: a game the engine's rules refuse is left out", path);
    }
  }
  return added;
}

int SyoOpening::LoadFiles(const char* folder, int* unreadable) {
  int total = 0;
  if (unreadable) *unreadable = 0;
  std::string list = names;
  size_t start = 0;
  // `<=` allows for a list that ends in a comma; the empty name this gives is skipped.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!name.empty()) {
      std::string path = folder && *folder ? std::string(folder) + "/" + name : name;
      int n = LoadFile(path.c_str());
      if (n > 0) total += n;
      if (n < 0 && unreadable) ++*unreadable;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return total;
}
