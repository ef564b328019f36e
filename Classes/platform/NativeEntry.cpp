/*
 * Holds the single application delegate and drives its life from launch to shutdown. The start
 * choice waits in file-level variables until nativeInit copies it into the new delegate, so
 * SetStartScreen has an effect only before that.
 */
#include "platform/NativeEntry.h"

#include <memory>

#include <SDL.h>

#include "platform/Device.h"
#include "runtime/core/Director.h"
#include "runtime/core/NotificationCenter.h"

namespace {
std::unique_ptr<AppDelegate> s_delegate;
AppDelegate::StartScreen s_start = AppDelegate::StartScreen::Title;
int s_startStage = -1;
}  // namespace

void SetStartScreen(AppDelegate::StartScreen screen, int stage) {
  s_start = screen;
  s_startStage = stage;
}

bool nativeInit(int width, int height) {
  rt::Director* director = rt::Director::getInstance();
  // An existing delegate marks a repeated call: the size arguments are ignored and no second
  // launch happens.
  if (s_delegate) {
    rt::NotificationCenter::getInstance()->post(rt::kEventComeToForeground);
    return true;
  }
  // The frame size: the window takes the surface's size unless it is full screen.
  if (SDL_Window* window = director->getWindow();
      window && !director->isFullscreen() && width > 0 && height > 0) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != width || h != height) SDL_SetWindowSize(window, width, height);
  }
  s_delegate = std::make_unique<AppDelegate>(s_start, s_startStage);
  return s_delegate->applicationDidFinishLaunching();
}

void nativeShutdown() {
  rt::Director::getInstance()->end();
  s_delegate.reset();
  // Comes after the director has ended, because this also deletes the settings store.
  ASystem::Device::destroyInstance();
}
