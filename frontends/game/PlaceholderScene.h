#pragma once
// What the game window shows until the title screen is in: proof that the window, the
// letterbox, text, sprites and actions all work on this machine.
#include "runtime/core/Scene.h"

class PlaceholderScene : public rt::Scene {
 public:
  static PlaceholderScene* create();
  bool init() override;
};
