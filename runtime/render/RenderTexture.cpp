/*
 * Keeps two textures: a device target that nodes are drawn into, and a sprite's texture holding a
 * copy of the result. begin pushes the target onto the renderer, and end reads its pixels back,
 * pops it and stores the converted picture in the sprite. What is drawn therefore shows only after
 * end.
 */
#include "runtime/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "runtime/render/Renderer.h"

namespace rt {

namespace {

// Larger targets are made at one pixel per unit (a texture side is limited to 8192).
constexpr int kMaxPixels = 8192;

// Device pixels are premultiplied after blending into a cleared target; pictures here are
// straight alpha.
void unpremultiply(SDL_Surface* surface) {
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      uint8_t* p = row + x * 4;
      unsigned a = p[3];
      if (a == 0) {
        p[0] = p[1] = p[2] = 0;
      } else if (a < 255) {
        // Divides by alpha with rounding: 64 at alpha 128 gives (16320 + 64) / 128 = 128. A colour
        // above its alpha, such as 200 at alpha 100, would give 510 and wrap in a byte, hence the
        // cap.
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::min(255u, (p[c] * 255u + a / 2) / a));
      }
    }
  }
  SDL_UnlockSurface(surface);
}

}  // namespace

RenderTexture* RenderTexture::create(int unitsWide, int unitsHigh) {
  auto* texture = new RenderTexture();
  if (!texture->initWithSize(unitsWide, unitsHigh)) {
    delete texture;
    return nullptr;
  }
  texture->autorelease();
  return texture;
}

bool RenderTexture::initWithSize(int unitsWide, int unitsHigh) {
  if (!Node::init()) return false;
  // As dense as text: an outline drawn from a sharp label stays as sharp as the label.
  Renderer* renderer = Renderer::getInstance();
  float density = renderer ? renderer->getTextScale() : 1;
  // Rounded up so a fractional last pixel is not cut off: 33 units at density 1.5 need 49.5 pixels
  // and get 50.
  int pixelsWide = int(std::ceil(unitsWide * density)),
      pixelsHigh = int(std::ceil(unitsHigh * density));
  if (unitsWide <= 0 || unitsHigh <= 0 || pixelsWide > kMaxPixels || pixelsHigh > kMaxPixels) {
    density = 1;
    pixelsWide = unitsWide;
    pixelsHigh = unitsHigh;
  }
  target_ = Texture::createTarget(pixelsWide, pixelsHigh);
  if (!target_) return false;
  // Held until the destructor, which also cleans up after a failed init and so checks both
  // pointers.
  target_->retain();
  target_->setDensity(density);

  SDL_Surface* blank =
      SDL_CreateRGBSurfaceWithFormat(0, pixelsWide, pixelsHigh, 32, SDL_PIXELFORMAT_RGBA32);
  if (!blank) return false;
  SDL_FillRect(blank, nullptr, 0);
  Texture* shown = Texture::createWithSurface(blank);
  SDL_FreeSurface(blank);
  if (!shown) return false;
  shown->setDensity(density);
  sprite_ = Sprite::createWithTexture(shown);
  if (!sprite_) return false;
  sprite_->retain();
  sprite_->setAnchorPoint(Vec2(0, 0));
  anchorPoint_ = Vec2(0.5f, 0.5f);
  setContentSize(Size(float(unitsWide), float(unitsHigh)));
  return true;
}

RenderTexture::~RenderTexture() {
  // An open pass is ended while the target and sprite still exist, since end uses both.
  if (drawing_) end();
  if (sprite_) sprite_->release();
  if (target_) target_->release();
}

bool RenderTexture::begin() {
  Renderer* renderer = Renderer::getInstance();
  // A second begin before end is refused, so one pass pushes the target once.
  if (drawing_ || !renderer || !target_) return false;
  drawing_ = renderer->pushTarget(*target_);
  return drawing_;
}

bool RenderTexture::beginWithClear(float r, float g, float b, float a) {
  if (!begin()) return false;
  auto byte = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  Renderer::getInstance()->clear(Color4B(byte(r), byte(g), byte(b), byte(a)));
  return true;
}

void RenderTexture::drawNode(Node* node) {
  if (!drawing_ || !node) return;
  // The identity matrix leaves out the transforms of the node's real ancestors.
  node->visit(*Renderer::getInstance(), glm::mat3(1.0f));
}

void RenderTexture::end() {
  if (!drawing_) return;
  Renderer* renderer = Renderer::getInstance();
  // Reset before the early returns, so none of them leaves the pass marked open.
  drawing_ = false;
  if (!renderer) return;
  // Must come before popTarget: readPixels reads whichever target is current.
  SDL_Surface* pixels = renderer->readPixels();
  renderer->popTarget();
  if (!pixels) return;
  unpremultiply(pixels);
  Texture* shown = sprite_->getTexture();
  if (!shown || !shown->setImage(pixels)) LogLine("render texture: cannot keep what was drawn");
  SDL_FreeSurface(pixels);
}

void RenderTexture::clear(float r, float g, float b, float a) {
  bool wasDrawing = drawing_;
  // Inside a pass this only clears; outside, it opens and ends its own, so the shown picture
  // changes at once.
  if (!wasDrawing && !begin()) return;
  auto byte = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  Renderer::getInstance()->clear(Color4B(byte(r), byte(g), byte(b), byte(a)));
  if (!wasDrawing) end();
}

void RenderTexture::draw(Renderer& renderer, const glm::mat3& nodeToWorld) {
  if (!sprite_) return;
  const Color3B& c = getDisplayedColor();
  // The sprite is not a child of this node, so colour and opacity are handed over at each draw.
  sprite_->setColor(c);
  sprite_->setOpacity(getDisplayedOpacity());
  // The picture fills this node's own space, so the anchor places it like any node.
  sprite_->visit(renderer, nodeToWorld);
}

}  // namespace rt
