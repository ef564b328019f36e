#pragma once
// AppDelegate: the game's side of start-up. Finishing the launch sets the search paths, the
// frame interval, the device object (with the settings store) and the design resolution, and
// shows the first screen. Going to the background pauses the music and coming back resumes it;
// sound effects are short and are left alone.
#include "runtime/core/Application.h"

class AppDelegate : public rt::Application {
 public:
  // Match: straight into a free game of the stored "battle_type" (the front end's --battle-type).
  // Stage: straight into a game of one stage of the track (--stage), which returns to the map.
  enum class StartScreen { Title, Debug, Match, Stage };

  explicit AppDelegate(StartScreen start = StartScreen::Title, int stage = -1)
      : start_(start), stage_(stage) {}

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  static constexpr int kDesignWidth = 640, kDesignHeight = 1136;
  // Show-all: the whole design area visible, scaled uniformly, bars where the window differs.
  static constexpr int kPolicyShowAll = 2;

 private:
  StartScreen start_;
  int stage_;
};
