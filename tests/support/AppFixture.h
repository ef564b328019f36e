#pragma once
// The game as the shell sets it up, in a hidden window: the generated content with the search
// paths "sound", "syougi", "ui", a settings store of its own in a temporary folder, and silent
// audio. Every test starts as a fresh launch and leaves nothing behind for the next.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "progression/SaveParam.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Director.h"
#include "runtime/core/Node.h"
#include "runtime/core/Ref.h"
#include "runtime/files/FileUtils.h"
#include "runtime/input/TouchDispatcher.h"
#include "runtime/render/Animation.h"
#include "runtime/render/SpriteFrameCache.h"
#include "runtime/render/TextureCache.h"
#include "runtime/store/UserDefaults.h"
#include "support/TempFolder.h"

class AppTest : public ::testing::Test {
 protected:
  // The window's size in pixels; the design area is letterboxed into it.
  virtual SDL_Point windowSize() const { return {640, 1136}; }

  void SetUp() override {
    ASSERT_FALSE(settings_.path().empty());
    rt::UserDefaults::setDirectory(settings_.path());
    rt::UserDefaults::resetInstance();
    rt::FileUtils* files = rt::FileUtils::getInstance();
    savedPaths_ = files->getSearchPaths();
    files->setSearchPaths({"sound", "syougi", "ui"});
    rt::Director::WindowOptions window;
    window.width = windowSize().x;
    window.height = windowSize().y;
    window.hidden = true;
    ASSERT_TRUE(director().openWindow(window));
    director().end();
  }

  void TearDown() override {
    director().end();
    rt::AutoreleasePool::current().clear();
    ASystem::Device::destroyInstance();
    delete SaveParam::s_pInstance;  // made without the device by a test that needed only it
    rt::Audio::destroyInstance();
    rt::AnimationCache::destroyInstance();
    rt::SpriteFrameCache::destroyInstance();
    rt::TextureCache::destroyInstance();
    director().closeWindow();
    rt::UserDefaults::resetInstance();
    rt::UserDefaults::setDirectory("");
    rt::FileUtils::getInstance()->setSearchPaths(savedPaths_);
  }

  // What a new run of the game sees: the caches are gone, the settings file stays.
  void restartStore() {
    ASystem::Device::destroyInstance();
    delete SaveParam::s_pInstance;
    rt::UserDefaults::resetInstance();
  }

  static rt::Director& director() { return *rt::Director::getInstance(); }
  static void frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) director().step(dt);
  }
  // Screenshots are kept in the build folder to be looked at.
  static std::string shotPath(const std::string& name) {
    return std::string(SYOUGI_BINARY_DIR) + "/screenshots/" + name;
  }

  static rt::Vec2 centreOf(rt::Node* node) {
    const rt::Size size = node->getContentSize();
    return node->convertToWorldSpace(rt::Vec2(size.width / 2, size.height / 2));
  }
  // A press and its release in one frame, as a quick finger gives them.
  static void tap(rt::Vec2 at) {
    director().getTouchDispatcher().touchBegan(1, at);
    director().getTouchDispatcher().touchEnded(1, at);
  }
  static void tap(rt::Node* node) { tap(centreOf(node)); }
  static int stored(const char* key) { return rt::UserDefaults::getInstance()->getInteger(key); }

  // Writes the current frame to the screenshot folder and reads it back: the number of distinct
  // colours on a coarse grid tells a drawn screen from an empty one.
  static int shootAndCountColours(const std::string& name) {
    const std::string path = shotPath(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::remove(path);
    EXPECT_TRUE(director().saveScreenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return 0;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::vector<uint32_t> seen;
    for (int y = 0; y < image->h; y += 8)
      for (int x = 0; x < image->w; x += 8) {
        auto* p = static_cast<uint8_t*>(image->pixels) + y * image->pitch + x * 4;
        uint32_t c = (uint32_t(p[0] >> 4) << 8) | (uint32_t(p[1] >> 4) << 4) | (p[2] >> 4);
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
      }
    SDL_FreeSurface(image);
    return int(seen.size());
  }

  TempFolder settings_;
  std::vector<std::string> savedPaths_;
};
