#pragma once
// Search boards set up from SFEN for the evaluation tests, and moves made with the evaluation
// kept in step the way the search does it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/board/Sfen.h"
#include "engine/search/SyoThink.h"

// Square code from shogi notation: file 1-9, rank 1-9.
constexpr int Sq(int file, int rank) { return (rank + 1) * 16 + (10 - file); }

// A search board holding the position, attack maps built, nothing evaluated yet.
inline std::unique_ptr<SyoThink> ThinkFromSfen(const std::string& sfen, int* player = nullptr) {
  auto think = std::make_unique<SyoThink>();
  std::string error;
  int side = 0;
  EXPECT_EQ(SfenSetup(think.get(), sfen, &side, &error), 1) << sfen << ": " << error;
  if (player) *player = side;
  return think;
}

// The root set-up of a search: phase first, then every term from scratch.
inline void Evaluate(SyoThink* think) {
  think->Progress_Reset();
  think->Value_Create();
}

inline MOVE_TE UsiMove(SyoThink* think, const std::string& usi, int player) {
  MOVE_TE m{};
  EXPECT_EQ(MoveFromUsi(think, usi, player, &m), 1) << usi;
  return m;
}

inline void Make(SyoThink* think, const MOVE_TE& m) {
  ASSERT_EQ(think->Move(m, 0), 1);
  think->KomaValue_Move(m);
}

inline void Unmake(SyoThink* think, const MOVE_TE& m) {
  ASSERT_EQ(think->ReMove(m, 0), 1);
  think->KomaValue_ReMove(m);
}
