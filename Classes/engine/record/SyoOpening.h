#pragma once
// The opening book: recorded games from the even start, each kept as two-byte moves
// (destination value, origin value; see CKifu::Kisen2MoveTe). Asked about a position and move
// number, it replays the games in list order and offers the next move of the first game that
// reaches the same position; there is no weighting and no random choice.

#include <string>
#include <vector>

#include "engine/board/SyoBan.h"

// The book files the game hands to its search board.
constexpr const char* OPENING_BOOK_FILES = "basebook.kif,openingbook.kif";

class SyoOpening {
 public:
  explicit SyoOpening(const char* names);
  virtual ~SyoOpening();

  // Same pieces on all 81 squares and the same hands of kinds 1-7; the side to move is not
  // compared.
  static bool IsSameBan(const SyoBan& a, const SyoBan& b);

  // The book move for `ban`, where move number n (from 1) is about to be played by `player`.
  int Check(const SyoBan& ban, int n, int player, MOVE_TE* move);

  // Adds every game of a KIF file that starts from the even position. Returns the number of
  // games added, -1 when the file cannot be read; a game with an illegal move is left out.
  int LoadFile(const char* path);
  // Each file of the list, with `folder` put in front of every name. Returns the games added;
  // `unreadable`, when given, receives the number of files that could not be read.
  int LoadFiles(const char* folder, int* unreadable = nullptr);
  // Encodes a game (moves from the even start, player 0 first) and adds it.
  int AddGame(const std::vector<MOVE_TE>& moves);
  // Adds a game already in the two-byte encoding, end marker included.
  void AddEncodedGame(const std::vector<unsigned char>& bytes);

  std::string names;                        // the comma-separated file list
  std::vector<unsigned char*> games;        // owned arrays ended by 0 or 0xFF
  int gameCount = 0;

 private:
  SyoBan* scratch = nullptr;
};
