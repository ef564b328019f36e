#pragma once
// The hash is a process-wide singleton that the controller may also be using in this test
// binary: each test attaches a board of its own and gives the previous one back afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/board/Sfen.h"
#include "engine/board/SyoBan.h"
#include "engine/hash/SyoHash.h"

class HashFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    hash = SyoHash::Create();
    saved = hash->board;
    board = std::make_unique<SyoBan>();
    board->Init_Hirate();
    hash->board = board.get();
    hash->HashInit();
    hash->HashEntryMake();
  }
  void TearDown() override {
    hash->board = saved;
    hash->HashEntryMake();
  }

  // Lays out an SFEN position and resynchronises the hash with it.
  void LayOut(const std::string& sfen) {
    std::string error;
    int player = 0;
    ASSERT_EQ(SfenSetup(board.get(), sfen, &player, &error), 1) << error;
    hash->HashEntryMake();
  }

  SyoHash* hash = nullptr;
  SyoBan* saved = nullptr;
  std::unique_ptr<SyoBan> board;
};
