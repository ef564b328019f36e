// What one layer of the stage map costs to draw on the software renderer: a 960 x 1024 picture
// four times magnified round a point in its middle, so that a 160 x 284 part of it fills the
// 640 x 1136 screen. "clipped" is the renderer's copy, which takes only the texels on screen;
// "whole" hands SDL the whole picture and its whole 3840 x 4096 destination.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <glm/glm.hpp>

#include <memory>

#include "runtime/core/Ref.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Texture.h"

namespace {

constexpr int kScreenW = 640, kScreenH = 1136;
constexpr int kMapW = 960, kMapH = 1024;
constexpr float kScale = 4;

struct Screen {
  Screen() {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<rt::Renderer>(sdl, rt::Size(kScreenW, kScreenH));
    SDL_Surface* map = SDL_CreateRGBSurfaceWithFormat(0, kMapW, kMapH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(map, nullptr, SDL_MapRGBA(map->format, 90, 160, 60, 255));
    texture = rt::Texture::createWithSurface(map);
    SDL_FreeSurface(map);
    if (texture) texture->retain();
  }
  ~Screen() {
    if (texture) texture->release();
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<rt::Renderer> renderer;
  rt::Texture* texture = nullptr;
};

// The map's lower left corner on screen when its point (480, 512) is at the screen's centre.
constexpr float kLeft = kScreenW / 2 - 480 * kScale, kBottom = kScreenH / 2 - 512 * kScale;

void BM_MagnifiedLayer(benchmark::State& state) {
  Screen screen;
  if (!screen.texture) {
    state.SkipWithError("no texture");
    return;
  }
  const bool clipped = state.range(0) != 0;
  glm::mat3 toWorld(1.0f);
  toWorld[0][0] = toWorld[1][1] = kScale;
  toWorld[2][0] = kLeft;
  toWorld[2][1] = kBottom;
  const SDL_Rect src{0, 0, kMapW, kMapH};
  const SDL_FRect dst{kLeft, kScreenH - (kBottom + kMapH * kScale), kMapW * kScale, kMapH * kScale};
  for (auto _ : state) {
    screen.renderer->beginFrame(rt::Color4B(0, 0, 0, 255));
    if (clipped) {
      screen.renderer->drawTexturedQuad(
          *screen.texture, rt::Rect(0, 0, kMapW, kMapH), rt::Rect(0, 0, kMapW, kMapH), toWorld,
          rt::Color4B(255, 255, 255, 255), rt::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    } else {
      SDL_RenderCopyExF(screen.sdl, screen.texture->sdl(), &src, &dst, 0, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(screen.sdl);
    screen.renderer->endFrame();
  }
  state.SetLabel(clipped ? "clipped" : "whole");
}
BENCHMARK(BM_MagnifiedLayer)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
