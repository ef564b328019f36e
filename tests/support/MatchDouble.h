#pragma once
// Stands in for the match scene's create until the match exists: a plain screen that counts how
// many were made and remembers the stage each was asked for.
#include "screens/BaseScene.h"
#include "screens/Screens.h"

class MatchDouble : public BaseScene {
 public:
  static inline int made = 0;
  static inline int lastStage = -100;
  static BaseScene* create(int stage) {
    ++made;
    lastStage = stage;
    return rt::createAutoreleased<MatchDouble>();
  }
  bool init() override { return BaseScene::init(&MatchDouble::onUpdate); }

  // Installs the double for one test and takes it away after.
  struct Installed {
    Installed() {
      made = 0;
      lastStage = -100;
      saved = Screens::createMatch;
      Screens::createMatch = &MatchDouble::create;
    }
    ~Installed() { Screens::createMatch = saved; }
    BaseScene* (*saved)(int);
  };
};
