/*
 * Takes the game from launch to its first screen and ties the music to whether it is in front.
 * Launching registers the asset folders, sets up the director and the shared device, then makes
 * one scene according to the start choice given at construction. The two lifecycle handlers run
 * the base class first, then pause or resume the music.
 */
#include "platform/AppDelegate.h"

#include "platform/Device.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Director.h"
#include "runtime/files/FileUtils.h"
#include "screens/DebugScene.h"
#include "screens/GameScene.h"
#include "screens/TitleScene.h"

bool AppDelegate::applicationDidFinishLaunching() {
  // 1.
  rt::FileUtils* files = rt::FileUtils::getInstance();
  for (const char* folder : {"sound", "syougi", "ui"}) files->addSearchPath(folder);
  // 2.
  rt::Director* director = rt::Director::getInstance();
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60);
  // 3, 4.
  ASystem::Device* device = ASystem::Device::getInstance();
  director->setDesignResolutionSize(rt::Size(kDesignWidth, kDesignHeight));
  device->m_designSize = rt::Vector2(kDesignWidth, kDesignHeight);
  device->m_nPolicy = kPolicyShowAll;
  // 5.
  director->setAnimationInterval(1.0f / 60);
  // 6.
  BaseScene* first = nullptr;
  if (start_ == StartScreen::Debug) {
    first = DebugScene::create();
  } else if (start_ == StartScreen::Match) {
    first = GameScene::create(-1);
  } else if (start_ == StartScreen::Stage) {
    first = GameScene::create(stage_);
  } else {
    first = TitleScene::create();
  }
  // A scene that could not be created ends the launch before anything runs, and nativeInit returns
  // this false to its caller.
  if (!first) return false;
  director->runWithScene(first);
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  rt::Application::applicationDidEnterBackground();  // stops the frames
  rt::Audio::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
  rt::Application::applicationWillEnterForeground();  // starts the frames
  rt::Audio::getInstance()->resumeBackgroundMusic();
}
