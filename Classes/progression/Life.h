#pragma once
// The stamina gauge of the stage map: five points, one spent per stage game, one back every
// ten minutes of wall-clock time, also while the game is closed. The rules and the five slots
// on screen are one node; its state lives in the store under "life" and "recover_time" (the
// second, since 1970, at which the gauge is full again; 0 while full).

#include <cstdint>

#include "runtime/core/Node.h"

namespace rt {
class Sprite;
}

class Life : public rt::Node {
 public:
  static constexpr int kMaxPoints = 5;
  static constexpr int kSecondsPerPoint = 600;
  static constexpr float kSlotSpacing = 47.0f;

  // The wall clock in whole seconds since 1970. Tests set their own.
  using WallClock = int64_t (*)();
  static WallClock s_pWallClock;

  static Life* create();
  bool init() override;

  int get();
  // Spends one point; at 0 nothing changes and nothing is saved.
  void dec(bool withTime);
  void set(int points, bool withTime);
  // One point back per call when its time has come; the map calls it every idle frame.
  void update();
  // Moves the full-recovery time for one point about to be spent. Saves nothing.
  void _update_time();
  void _update_disp(int points);

  rt::Sprite* m_pEmpty[kMaxPoints] = {};
  rt::Sprite* m_pFull[kMaxPoints] = {};
};
