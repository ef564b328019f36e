#pragma once
// A hidden window of the design's own size with a running scene and a content folder of small
// pictures, for widgets driven by injected touches and looked at in screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "runtime/core/Director.h"
#include "runtime/core/Scene.h"
#include "runtime/files/FileUtils.h"
#include "runtime/input/TouchDispatcher.h"
#include "runtime/render/TextureCache.h"
#include "support/TempFolder.h"

namespace rt::testing {

// A PNG of w x h pixels in one colour with a darker one-pixel border, so the nine-slice's
// edges show in a screenshot.
inline void WriteFramedPicture(const std::string& path, int w, int h, Color4B fill,
                               Color4B border) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      Color4B c = edge ? border : fill;
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director().end();
    savedRoot_ = FileUtils::getInstance()->getContentRoot();
    FileUtils::getInstance()->setContentRoot(content_.path());
    WriteFramedPicture(content_.file("item.png"), 200, 60, {200, 60, 40, 255}, {90, 20, 10, 255});
    WriteFramedPicture(content_.file("item_on.png"), 200, 60, {250, 200, 40, 255},
                       {120, 90, 10, 255});
    WriteFramedPicture(content_.file("small.png"), 80, 40, {40, 160, 60, 255}, {10, 60, 20, 255});
    WriteFramedPicture(content_.file("button.png"), 64, 64, {40, 140, 60, 255},
                       {250, 250, 250, 255});
    WriteFramedPicture(content_.file("dialog.png"), 64, 64, {30, 40, 90, 230},
                       {230, 230, 250, 255});
    Director::WindowOptions window;
    window.width = 640;
    window.height = 1136;
    window.hidden = true;
    ASSERT_TRUE(director().openWindow(window));
    scene_ = Scene::create();
    director().runWithScene(scene_);
  }
  void TearDown() override {
    director().end();
    TextureCache::destroyInstance();
    director().closeWindow();
    FileUtils::getInstance()->setContentRoot(savedRoot_);
  }
  static Director& director() { return *Director::getInstance(); }
  static TouchDispatcher& touches() { return director().getTouchDispatcher(); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) director().step(1.f / 60);
  }
  // A touch going down at `from`, moving through `path` and lifting at its last point,
  // straight into the dispatcher.
  static void drag(Vec2 from, std::initializer_list<Vec2> path, int id = 1) {
    touches().touchBegan(id, from);
    Vec2 last = from;
    for (Vec2 p : path) {
      touches().touchMoved(id, p);
      last = p;
    }
    touches().touchEnded(id, last);
  }
  static void tap(Vec2 at, int id = 1) { drag(at, {}, id); }
  std::string shot(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(SYOUGI_BINARY_DIR) / "widgets";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
  }

  TempFolder content_;
  std::string savedRoot_;
  Scene* scene_ = nullptr;
};

}  // namespace rt::testing
