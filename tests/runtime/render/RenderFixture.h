#pragma once
// A headless software renderer over a 640 x 1136 surface, with a content folder of small
// pictures made for the test, so drawing can be checked pixel by pixel.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "runtime/core/Node.h"
#include "runtime/core/Ref.h"
#include "runtime/files/FileUtils.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SpriteFrameCache.h"
#include "runtime/render/Texture.h"
#include "runtime/render/TextureCache.h"
#include "runtime/render/Animation.h"
#include "support/TempFolder.h"

namespace rt::testing {

// Writes a PNG of w x h pixels whose colour `paint(x, y)` gives (RGBA, y down).
inline void WritePicture(const std::string& path, int w, int h,
                         const std::function<Color4B(int, int)>& paint) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color4B c = paint(x, y);
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kWhite{255, 255, 255, 255};
inline constexpr Color4B kClear{0, 0, 0, 0};
inline constexpr Color4B kGrey{40, 40, 40, 255};

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640, kHeight = 1136;

  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface_, nullptr);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    renderer_ = std::make_unique<Renderer>(sdl_, Size(640, 1136));

    savedRoot_ = FileUtils::getInstance()->getContentRoot();
    savedPaths_ = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->setContentRoot(content_.path());
    FileUtils::getInstance()->setSearchPaths({});
    // A red square, a picture whose left half is red and right half blue, a white
    // square, and a 30 x 30 frame: a 10-pixel blue border round a green centre.
    WritePicture(content_.file("red.png"), 32, 32, [](int, int) { return kRed; });
    WritePicture(content_.file("halves.png"), 40, 20,
                 [](int x, int) { return x < 20 ? kRed : kBlue; });
    WritePicture(content_.file("white.png"), 20, 20, [](int, int) { return kWhite; });
    WritePicture(content_.file("frame.png"), 30, 30, [](int x, int y) {
      bool centre = x >= 10 && x < 20 && y >= 10 && y < 20;
      return centre ? kGreen : kBlue;
    });
  }

  void TearDown() override {
    AutoreleasePool::current().clear();
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    EXPECT_EQ(Texture::liveCount(), 0u) << "a texture outlived everything that used it";
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    FileUtils::getInstance()->setContentRoot(savedRoot_);
    FileUtils::getInstance()->setSearchPaths(savedPaths_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  Renderer& renderer() { return *renderer_; }

  // Draws one frame of `root` over a grey background and leaves it readable.
  void drawFrame(Node* root) {
    renderer().beginFrame(kGrey);
    root->visit(renderer(), glm::mat3(1.0f));
  }

  Color4B at(float x, float y) { return renderer().readPixel(Vec2(x, y)); }

  TempFolder content_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::string savedRoot_;
  std::vector<std::string> savedPaths_;
};

inline bool NearBy(Color4B a, Color4B b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}
// Equal within rounding of blends and sampling.
inline bool Near(Color4B a, Color4B b) { return NearBy(a, b, 8); }

}  // namespace rt::testing

namespace rt {
inline std::ostream& operator<<(std::ostream& out, const Color4B& c) {
  return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace rt
