#pragma once
// BaseScene: what every screen of the game does on top of a plain scene. Its init schedules the
// screen's own per-frame step, tells the device a scene is showing and applies the stored sound
// switches, so switching music off on the options screen holds on every later screen.
#include "runtime/core/Scene.h"

class BaseScene : public rt::Scene {
 public:
  using Selector = void (BaseScene::*)(float);

  // Screens pass their own onUpdate (any `void Screen::f(float)`).
  bool init(Selector selector);
  template <class Screen>
  bool init(void (Screen::*selector)(float)) {
    return init(static_cast<Selector>(selector));
  }

  // Screens call this first in their own onUpdate: it runs the device's per-frame step.
  virtual void onUpdate(float dt);
  void onExit() override;

  // The key of the per-frame timer.
  static constexpr const char* kUpdateKey = "BaseScene::onUpdate";
};
