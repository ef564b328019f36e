#pragma once
// OptionScene: the options screen (music and sound effects on or off), and the volume step
// every scene runs when it starts, so the stored switches hold across scene changes.
#include "screens/BaseScene.h"

class OptionScene : public BaseScene {
 public:
  // Music and effects volumes from the stored switches: 1.0 when on, 0.0 when off.
  static void setSoundVolume();
};
