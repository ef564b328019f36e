#pragma once
// OptionScene: the options screen (music and sound effects on or off), and the volume step
// every scene runs when it starts, so the stored switches hold across scene changes.
#include "screens/BaseScene.h"

class OptionLayer;
namespace rt {
class Ref;
}

class OptionScene : public BaseScene {
 public:
  static OptionScene* create();
  // Replaces the running scene with a new options screen at once.
  static void createScene(rt::Ref* sender);
  // Builds the screen from the scene file "option2"; false when the file cannot be read.
  bool init() override;

  // Music and effects volumes from the stored switches: 1.0 when on, 0.0 when off.
  static void setSoundVolume();

  OptionLayer* m_pLayer = nullptr;
};
