#pragma once
// The single game controller: owns the game board shown on screen, the search board and the
// position hash; validates and plays the players' moves on the game board; records every move
// with the key of the position it led to; answers the check and game-end questions of the
// match; and keeps a per-player clock in whole seconds. It is the task "SyougiSystem" under the
// root task, created on the first match and reused by every later one.

#include <cstdint>

#include "engine/board/SyoBan.h"
#include "engine/game/GameGlobals.h"
#include "engine/task/Task.h"

class SyoHash;
class SyoThink;

class SyoSys : public Task {
 public:
  static SyoSys* s_pInst;

  // Wall clock in whole seconds. Tests may set their own.
  using WallClock = int64_t (*)();
  static WallClock s_pWallClock;

  SyoBan* board = nullptr;    // the game board
  SyoThink* think = nullptr;  // the search board
  SyoHash* hash = nullptr;
  int ready = 0;
  int timeTotal[2] = {0, 0};      // seconds used so far
  int64_t timeStart[2] = {0, 0};  // wall-clock second the current move began
  int timeMove[2] = {0, 0};       // seconds of the current move, -1 while it runs

  // The controller, made on first use. A second call returns the same one untouched.
  static SyoSys* Create_SyoSys(Node* parent);

  int TaskInit() override;
  int TaskMain() override { return 1; }
  int TaskDestroy() override;
  int TaskDestroyed(Task* from) override {
    (void)from;
    return 1;
  }

  static void SetDefaultState();
  static void Init_Hirate();
  // 0 when the board refuses the set-up (the game board is left as it was).
  static int SetSituation(const int setup[SETUP_SIZE]);
  static void Copy_Ban2Think();
  static void SetPlayer(int player, int kind);
  static void SetCpuLevel(int player, int level);
  static void SetOddNumberTurn(int player);
  static int GetTesu2Turn(int n);
  static int GameStart();

  // May `player` (2: either) pick up what lies at square or hand code `sq`? Fills the start of
  // `move` (from, index, type) when it may.
  static int IsCatch(int sq, int player, MOVE_TE* move);
  static int IsRule(const MOVE_TE& move, int player);
  // Plays the move on the game board and records it. 0, with nothing changed or recorded,
  // when the board refuses the move or the game record is full.
  static int Move(const MOVE_TE& move);
  static void ChangeTurn();
  static int IsGameEnd(int player);
  static int IsOute(int player);
  static int IsThinkEnd() { return 1; }

  static void TimeClear();
  static void TimeStart(int player);
  static void TimeSet(int player, int seconds);
  static void TimeEnd(int player);
  // Whole seconds of the player's current move so far; 0 when no move of the player runs.
  static int TimeElapsed(int player);

 protected:
  SyoSys() { SetName("SyougiSystem"); }
  ~SyoSys() override;
};
