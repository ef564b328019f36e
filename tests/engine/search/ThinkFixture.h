#pragma once
// A search board attached to the process-wide hash for the length of a test, laid out from
// an SFEN and prepared as the match prepares a computer turn.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"
#include "engine/game/GameGlobals.h"
#include "engine/hash/SyoHash.h"
#include "engine/search/BestMove.h"
#include "engine/search/SyoThink.h"

class ThinkFixture : public ::testing::Test {
 public:
  void SetUp() override {
    hash = SyoHash::Create();
    saved = hash->board;
    savedTurn = g_nTurn;
    savedCount = g_nTurnCount;
    think = std::make_unique<SyoThink>();
    think->hashLink = hash;
    hash->board = think.get();
    hash->HashInit();
  }
  void TearDown() override {
    hash->board = saved;
    hash->HashEntryMake();
    g_nTurn = savedTurn;
    g_nTurnCount = savedCount;
  }

  // Lays the position out and prepares a search for its side to move.
  void LayOut(const std::string& sfen) {
    std::string error;
    int player = 0;
    ASSERT_EQ(SfenSetup(think.get(), sfen, &player, &error), 1) << error;
    think->KikiStackClear();
    g_nTurn = player;
    Prepare();
  }
  void Prepare() {
    think->ThinkClearWork();
    think->ThinkDataClear(1);
  }

  // Whether the move is one of the side's legal moves under the exact rules.
  bool IsLegal(const MOVE_TE& m, int player) {
    MOVE_TE legal[MOVE_LIST_MAX];
    const int n = LegalMoveAll(think.get(), legal, player, PERFT_EXACT_RULES);
    for (int k = 0; k < n; ++k) {
      if (legal[k].from == m.from && legal[k].to == m.to && legal[k].nari == m.nari &&
          legal[k].index == m.index)
        return true;
    }
    return false;
  }
  int LegalCount(int player) {
    MOVE_TE legal[MOVE_LIST_MAX];
    return LegalMoveAll(think.get(), legal, player, PERFT_EXACT_RULES);
  }

  // The move at `level` for the side to move, after the match's preparation.
  int ThinkAt(int level, MOVE_TE* m) {
    think->cpuLevel[1] = level;
    Prepare();
    return think->Think(m);
  }

  SyoHash* hash = nullptr;
  SyoBan* saved = nullptr;
  int savedTurn = 0, savedCount = 1;
  std::unique_ptr<SyoThink> think;
};
