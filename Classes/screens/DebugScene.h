#pragma once
// DebugScene: a blue screen with a menu that jumps straight to any screen of the game, for
// development (`syougi --debug` starts here).
#include "runtime/core/Layer.h"
#include "screens/BaseScene.h"

namespace rt {
class Ref;
}

class DebugScene : public BaseScene {
 public:
  static DebugScene* create();
  // Replaces the running scene with a new debug scene at once.
  static void createScene(rt::Ref* sender);
  bool init() override;
};

// The menu of the debug scene: one text item per screen that exists, each replacing the
// running scene with a new one of that screen at once.
class DebugMenuLayer : public rt::Layer {
 public:
  static constexpr float kFontSize = 40;

  static DebugMenuLayer* create();
  bool init() override;
};
