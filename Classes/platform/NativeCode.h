#pragma once
// The facades the screens call for what lives on the Java side: adverts, the leaderboard and
// ranking name, and the share dialog. Each forwards to its call in JavaCalls; the wall advert
// and the achievements are not offered by this game and do nothing.
#include <string>

#include "ui/CallbackDelegate.h"

class NativeCodeAd {
 public:
  // An interstitial advert (the match shows one at the end of every game).
  static void startInter();
  static void startWall();
};

namespace ASystem {

class NativeCodeLauncher {
 public:
  static void loginGameCenter();
  static void openRanking(const std::string& id);
  static void postHighScore(const std::string& id, int score);
  // The answer (1 accepted, -1 refused) comes later to `method` on `target`.
  static void updateUserName(const std::string& name, CallbackDelegate* target,
                             CallbackFunc method);
  static void openAchievement();
  static void postAchievement(const std::string& id, int value);
};

class Tweet {
 public:
  Tweet() = default;
  virtual ~Tweet() = default;
  bool onInit() { return true; }
  static void openDialog(const std::string& a, const std::string& b);
};

}  // namespace ASystem
