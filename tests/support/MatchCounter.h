#pragma once
// Counts the matches the screens start: for one test, Screens::createMatch goes through a
// wrapper that counts every call and remembers the stage asked for, then makes the real match.
#include "screens/BaseScene.h"
#include "screens/Screens.h"

class MatchCounter {
 public:
  MatchCounter() {
    made = 0;
    lastStage = -100;
    real = Screens::createMatch;
    Screens::createMatch = &MatchCounter::create;
  }
  ~MatchCounter() { Screens::createMatch = real; }
  MatchCounter(const MatchCounter&) = delete;
  MatchCounter& operator=(const MatchCounter&) = delete;

  static inline int made = 0;
  static inline int lastStage = -100;

 private:
  static BaseScene* create(int stage) {
    ++made;
    lastStage = stage;
    return real ? real(stage) : nullptr;
  }
  static inline BaseScene* (*real)(int) = nullptr;
};
