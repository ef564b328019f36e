#pragma once
// The one wrapper over SDL_Renderer. Everything the scene graph draws goes through here as
// transformed quads: the node hands over its node-to-world transform (design units, y up) and
// the renderer maps design space onto the letterboxed viewport (window pixels, y down), or onto
// the pixels of a render texture while one is pushed as the target.
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "runtime/core/Types.h"

namespace rt {

class Texture;

class Renderer {
 public:
  Renderer(SDL_Renderer* renderer, Size designSize);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer textures are made for: the newest one alive (nullptr when none lives).
  // Destroy it before its SDL_Renderer: it lets go of every device texture first (their
  // pixels stay, and the renderer current after it makes them again).
  static Renderer* getInstance();

  // The show-all letterbox: the largest rectangle of the design's aspect ratio, centred in
  // an output of the given pixel size (the whole design visible, bars where ratios differ).
  static SDL_Rect showAll(int outputWidth, int outputHeight, Size design);

  SDL_Renderer* sdl() { return sdl_; }
  Size getDesignSize() const { return designSize_; }

  // Where the design area sits in the window, in window pixels (the show-all letterbox).
  void setViewport(const SDL_Rect& letterboxInWindowPixels);
  const SDL_Rect& getViewport() const { return viewport_; }

  // Clears the whole window (bars black, design area `clear`) and starts drawing.
  void beginFrame(Color4B clear);
  // Presents the frame.
  void endFrame();
  bool isInFrame() const { return inFrame_; }

  // Draws the node-space rectangle `where` through `nodeToWorld`, sampling the texture pixels
  // `source` (origin top-left of the image, y down, as image files and plist frames count).
  // `tint` multiplies the texels (colour and opacity). `rotated` says the source rectangle is
  // stored turned 90 degrees clockwise in the texture, as packed atlases do.
  void drawTexturedQuad(Texture& texture, const Rect& source, const Rect& where,
                        const glm::mat3& nodeToWorld, Color4B tint, BlendFunc blend,
                        bool flipX = false, bool flipY = false, bool rotated = false);
  // Fills the node-space rectangle `where` with one colour.
  void drawSolidQuad(const Rect& where, const glm::mat3& nodeToWorld, Color4B color,
                     BlendFunc blend);

  // Redirects drawing into a target texture (made with Texture::createTarget). Inside, design
  // space is the texture's own, in units of its density, (0, 0) at its bottom-left, y up. Targets
  // nest.
  bool pushTarget(Texture& target);
  void popTarget();
  bool hasTarget() const { return !targets_.empty(); }
  // Limits drawing to `where` (a rectangle in design space, or in the current target's space)
  // until the matching popClip; clips nest by intersection. A target pushed meanwhile draws
  // unclipped, and the clip comes back when it is popped.
  void pushClip(const Rect& where);
  void popClip();

  // Clears the current target (or the design area) to one colour.
  void clear(Color4B color);

  // Reads back the current target (or the design area at window resolution) as RGBA32.
  // The caller frees the surface. Read before endFrame: a presented frame is gone.
  SDL_Surface* readPixels();
  // The colour under one design point of the current target; for checks on drawn frames.
  Color4B readPixel(Vec2 designPoint);
  // Writes the design area of the frame being drawn as PNG (call between the scene's visit and
  // endFrame). Returns false, with a log line, when reading or writing fails.
  bool saveScreenshot(const std::string& pngPath);

  // Window pixels per design unit in the letterbox (1 before a viewport is set).
  float getPixelScale() const;
  // The density text and outlines are drawn at: the pixel scale, never below 1 (a smaller
  // window shows the design-size picture sampled down), at most 4, in steps of 1/16 so that a
  // window resized by a pixel does not redraw every text.
  float getTextScale() const;

  // Design point to pixel of the current target (pixel centres; y down).
  Vec2 designToPixel(Vec2 design) const;

 private:
  struct Target {
    Texture* texture;
    SDL_Texture* previous;
  };
  bool applyBlend(SDL_Texture* texture, BlendFunc blend);
  void applyDrawBlend(BlendFunc blend);
  SDL_Rect currentPixelArea() const;
  // Narrows an upright copy to the whole texels whose pixels meet the current target, keeping
  // every texel where it was. False when nothing of it is on the target.
  bool clipCopy(SDL_Rect& src, SDL_FRect& dst, bool mirrorX, bool mirrorY) const;
  void applyClip();

  SDL_Renderer* sdl_;
  Size designSize_;
  SDL_Rect viewport_{0, 0, 0, 0};
  bool inFrame_ = false;
  std::vector<Target> targets_;
  struct Clip {
    SDL_Rect pixels;
    size_t targetDepth;
  };
  std::vector<Clip> clips_;
};

}  // namespace rt
