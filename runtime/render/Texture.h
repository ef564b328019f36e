#pragma once
// A picture on the graphics device. Pictures from files and from text keep their pixels
// (straight alpha, RGBA) beside the device texture, so a lost device can be refilled without
// touching the disk; render targets keep nothing and come back cleared.
#include <string>

#include <SDL.h>

#include "runtime/core/Ref.h"
#include "runtime/core/Types.h"

namespace rt {

class Texture : public Ref {
 public:
  // Loads an image file (a full path). Null, with a log line, when it cannot be read.
  static Texture* createWithFile(const std::string& fullPath);
  // Takes a copy of the surface's pixels.
  static Texture* createWithSurface(SDL_Surface* surface);
  // A texture that can be drawn into (Renderer::pushTarget), cleared to transparent.
  static Texture* createTarget(int pixelsWide, int pixelsHigh);
  ~Texture() override;

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  // The size in design units: the pixels divided by the density.
  Size getContentSize() const { return Size(float(width_) / density_, float(height_) / density_); }
  // Pixels per design unit: 1 for pictures; text and its outlines are made denser in a window
  // that shows the design larger than its own size, so they stay sharp there.
  void setDensity(float pixelsPerUnit) { density_ = pixelsPerUnit > 0 ? pixelsPerUnit : 1; }
  float getDensity() const { return density_; }
  SDL_Texture* sdl() const { return texture_; }
  bool isTarget() const { return target_; }
  const std::string& getPath() const { return path_; }
  // The kept pixels (RGBA32), or null for a render target.
  SDL_Surface* getImage() const { return image_; }

  // Smooth (linear) sampling, the default, for scaled pictures and outlined text;
  // pixel-exact sampling for pictures drawn at their own size.
  void setAntiAliasTexParameters();
  void setAliasTexParameters();
  bool isAntiAliased() const { return smooth_; }

  // Replaces the pixels (size may change); used by render textures and relabelled text.
  bool setImage(SDL_Surface* surface);

  // Makes the device texture again from the kept pixels, after the device was reset.
  bool reload();
  // Every texture alive, for a device reset.
  static void reloadAll();
  // Lets go of every device texture (pixels are kept): the renderer they belong to is going.
  static void dropAllDeviceTextures();
  static size_t liveCount();

 private:
  Texture();
  bool upload();

  SDL_Texture* texture_ = nullptr;
  SDL_Surface* image_ = nullptr;
  std::string path_;
  int width_ = 0, height_ = 0;
  bool target_ = false;
  bool smooth_ = true;
  float density_ = 1;
};

}  // namespace rt
