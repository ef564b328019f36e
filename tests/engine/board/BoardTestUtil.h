#pragma once
// Shared helpers of the board tests: boards built from SFEN or from a list of squares, and a
// snapshot of everything a make/unmake must give back, with hand piles and attack lists
// compared as multisets (their order may change across a make and unmake).

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/board/Sfen.h"
#include "engine/board/SyoBan.h"

inline std::unique_ptr<SyoBan> BoardFromSfen(const std::string& sfen, int* player = nullptr) {
  auto board = std::make_unique<SyoBan>();
  std::string error;
  int side = 0;
  EXPECT_EQ(SfenSetup(board.get(), sfen, &side, &error), 1) << sfen << ": " << error;
  if (player) *player = side;
  return board;
}

// Square code from shogi notation: file 1-9, rank 1-9.
constexpr int Sq(int file, int rank) { return (rank + 1) * 16 + (10 - file); }

// A board holding only the listed (square, code) pairs, hands empty.
inline std::unique_ptr<SyoBan> BoardFromSquares(std::initializer_list<std::pair<int, int>> pieces) {
  int setup[SETUP_SIZE] = {};
  for (auto [sq, code] : pieces) setup[((sq >> 4) - 2) * 9 + (sq & 0x0F) - 1] = code;
  auto board = std::make_unique<SyoBan>();
  EXPECT_EQ(board->SetSituation(setup), 1);
  return board;
}

using KikiEntry = std::pair<int, int>;  // attacker square, attacker code

inline std::vector<KikiEntry> KikiList(const SyoBan& b, int player, int sq) {
  std::vector<KikiEntry> list;
  for (int k = 0; k < b.kikiNum[player][sq]; ++k) list.emplace_back(b.kikiPos[player][sq][k], b.kikiType[player][sq][k]);
  std::sort(list.begin(), list.end());
  return list;
}

inline std::vector<int> KikiSquares(const SyoBan& b, int player, int from) {
  std::vector<int> squares;
  for (int sq = 0; sq < 256; ++sq)
    for (int k = 0; k < b.kikiNum[player][sq]; ++k)
      if (b.kikiPos[player][sq][k] == from) squares.push_back(sq);
  return squares;
}

struct BoardSnapshot {
  std::vector<int> ban, banInfo, komaType, komaPos, stones;
  std::vector<std::vector<int>> piles;
  std::vector<std::vector<KikiEntry>> kiki;
  int level = 0;

  explicit BoardSnapshot(const SyoBan& b) {
    ban.assign(b.ban, b.ban + 256);
    banInfo.assign(b.banInfo, b.banInfo + 256);
    komaType.assign(b.komaType, b.komaType + 41);
    komaPos.assign(b.komaPos, b.komaPos + 41);
    stones = {b.goDaiNum[0], b.goDaiNum[1]};
    for (int pile = 0; pile < 42; ++pile) {
      std::vector<int> members(b.daiList[pile] + 1, b.daiList[pile] + 1 + b.daiList[pile][0]);
      std::sort(members.begin(), members.end());
      piles.push_back(members);
    }
    for (int p = 0; p < 2; ++p)
      for (int sq = 0; sq < 256; ++sq) kiki.push_back(KikiList(b, p, sq));
    level = b.kikiLevel;
  }

  // Names the first field that differs, or "" when none does.
  std::string Diff(const BoardSnapshot& o) const {
    if (ban != o.ban) return "ban";
    if (banInfo != o.banInfo) return "banInfo";
    if (komaType != o.komaType) return "komaType";
    if (komaPos != o.komaPos) return "komaPos";
    if (stones != o.stones) return "stone supplies";
    if (piles != o.piles) return "hand piles";
    if (level != o.level) return "undo level";
    for (size_t k = 0; k < kiki.size(); ++k)
      if (kiki[k] != o.kiki[k])
        return "attack list of player " + std::to_string(k / 256) + " at square " + std::to_string(k % 256);
    return "";
  }
};

// The attack lists rebuilt from scratch on a copy of the position.
inline std::string DiffFromRebuild(const SyoBan& b) {
  auto fresh = std::make_unique<SyoBan>();
  fresh->Copy(b);
  fresh->KikiCreate();
  for (int p = 0; p < 2; ++p)
    for (int sq = 0; sq < 256; ++sq)
      if (KikiList(b, p, sq) != KikiList(*fresh, p, sq))
        return "player " + std::to_string(p) + " square " + std::to_string(sq);
  return "";
}
