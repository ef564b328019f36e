/*
 * Makes device textures from kept pixels or as blank render targets, and makes them again after
 * the device was lost. The factories and setImage all end in upload, which works from the size,
 * the pixels and the target flag, so these must be set first. Each Texture enters itself in a
 * shared list when constructed and leaves it when destroyed; the reload and drop calls for the
 * whole device walk that list. Creating a texture needs a living Renderer.
 */
#include "runtime/render/Texture.h"

#include <algorithm>
#include <vector>

#include <SDL_image.h>

#include "base/Log.h"
#include "runtime/render/Renderer.h"

namespace rt {

namespace {

// Plain pointers that own nothing. Being local to the function, the list is built on first use and
// so exists before the first texture registers.
std::vector<Texture*>& liveTextures() {
  static std::vector<Texture*> textures;
  return textures;
}

// Larger pictures than this are refused before any allocation: no screen needs them and a
// hostile size would otherwise ask the device for gigabytes.
constexpr int kMaxSide = 8192;

// Returns a new surface that the caller must free; the one passed in is left alone.
SDL_Surface* toRgba(SDL_Surface* surface) {
  if (!surface) return nullptr;
  return SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
}

}  // namespace

Texture::Texture() { liveTextures().push_back(this); }

Texture::~Texture() {
  auto& live = liveTextures();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (texture_) SDL_DestroyTexture(texture_);
  if (image_) SDL_FreeSurface(image_);
}

Texture* Texture::createWithFile(const std::string& fullPath) {
  SDL_Surface* loaded = IMG_Load(fullPath.c_str());
  if (!loaded) {
    LogLine("texture: cannot load \"%s\": %s", fullPath.c_str(), IMG_GetError());
    return nullptr;
  }
  Texture* texture = createWithSurface(loaded);
  // setImage worked on its own copy, so the loaded surface is freed whether or not that succeeded.
  SDL_FreeSurface(loaded);
  if (texture) texture->path_ = fullPath;
  return texture;
}

Texture* Texture::createWithSurface(SDL_Surface* surface) {
  auto* texture = new Texture();
  if (!texture->setImage(surface)) {
    delete texture;
    return nullptr;
  }
  texture->autorelease();
  return texture;
}

Texture* Texture::createTarget(int pixelsWide, int pixelsHigh) {
  Renderer* renderer = Renderer::getInstance();
  if (!renderer || pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > kMaxSide ||
      pixelsHigh > kMaxSide) {
    LogLine("texture: cannot make a %d x %d target", pixelsWide, pixelsHigh);
    return nullptr;
  }
  auto* texture = new Texture();
  texture->target_ = true;
  texture->width_ = pixelsWide;
  texture->height_ = pixelsHigh;
  if (!texture->upload()) {
    delete texture;
    return nullptr;
  }
  texture->autorelease();
  return texture;
}

bool Texture::setImage(SDL_Surface* surface) {
  if (target_ || !surface) return false;
  if (surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSide || surface->h > kMaxSide) {
    LogLine("texture: refusing a %d x %d picture", surface->w, surface->h);
    return false;
  }
  // Converted before the old pixels are freed, so a failed conversion leaves the previous picture
  // in place, and passing this texture's own image_ works.
  SDL_Surface* copy = toRgba(surface);
  if (!copy) {
    LogLine("texture: cannot convert pixels: %s", SDL_GetError());
    return false;
  }
  if (image_) SDL_FreeSurface(image_);
  image_ = copy;
  width_ = copy->w;
  height_ = copy->h;
  return upload();
}

bool Texture::upload() {
  Renderer* renderer = Renderer::getInstance();
  if (!renderer) {
    LogLine("texture: no renderer to make textures with");
    return false;
  }
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  if (target_) {
    texture_ = SDL_CreateTexture(renderer->sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                 width_, height_);
    if (texture_) {
      // A new target's contents are undefined until it is cleared. The clear has to bind it, so
      // the target in use is remembered and bound again afterwards.
      SDL_Texture* previous = SDL_GetRenderTarget(renderer->sdl());
      SDL_SetRenderTarget(renderer->sdl(), texture_);
      SDL_SetRenderDrawColor(renderer->sdl(), 0, 0, 0, 0);
      SDL_SetRenderDrawBlendMode(renderer->sdl(), SDL_BLENDMODE_NONE);
      SDL_RenderClear(renderer->sdl());
      SDL_SetRenderTarget(renderer->sdl(), previous);
      // No previous target means drawing returns to the window, whose viewport is then set again
      // from the renderer's.
      if (!previous) SDL_RenderSetViewport(renderer->sdl(), &renderer->getViewport());
    }
  } else {
    texture_ = SDL_CreateTextureFromSurface(renderer->sdl(), image_);
  }
  if (!texture_) {
    LogLine("texture: the device refused a %d x %d texture: %s", width_, height_, SDL_GetError());
    return false;
  }
  // A newly made SDL texture does not know the earlier choice, so the sampling kept in smooth_ is
  // applied on each upload.
  SDL_SetTextureScaleMode(texture_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return true;
}

void Texture::setAntiAliasTexParameters() {
  smooth_ = true;
  if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
}

void Texture::setAliasTexParameters() {
  smooth_ = false;
  if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

bool Texture::reload() { return upload(); }

void Texture::reloadAll() {
  for (Texture* texture : liveTextures()) texture->reload();
}

// Must run before the SDL renderer is destroyed, because SDL frees a renderer's textures along
// with it. Setting the pointers to null keeps the destructor and upload from destroying them a
// second time.
void Texture::dropAllDeviceTextures() {
  for (Texture* texture : liveTextures()) {
    if (texture->texture_) SDL_DestroyTexture(texture->texture_);
    texture->texture_ = nullptr;
  }
}

size_t Texture::liveCount() { return liveTextures().size(); }

}  // namespace rt
