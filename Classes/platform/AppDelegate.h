#pragma once
// AppDelegate: the game's side of start-up. Finishing the launch sets the search paths, the
// frame interval, the device object (with the settings store) and the design resolution, and
// shows the first screen. Going to the background pauses the music and coming back resumes it;
// sound effects are short and are left alone.
#include "runtime/core/Application.h"

class AppDelegate : public rt::Application {
 public:
  // Match: straight into a free game of the stored "battle_type" (the front end's --battle-type).
  enum class StartScreen { Title, Debug, Match };

  explicit AppDelegate(StartScreen start = StartScreen::Title) : start_(start) {}

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  static constexpr int kDesignWidth = 640, kDesignHeight = 1136;
  // Show-all: the whole design area visible, scaled uniformly, bars where the window differs.
  static constexpr int kPolicyShowAll = 2;

 private:
  StartScreen start_;
};
