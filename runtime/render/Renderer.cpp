#include "runtime/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include <SDL_image.h>

#include "base/Log.h"
#include "runtime/core/NotificationCenter.h"
#include "runtime/render/Texture.h"

namespace rt {

namespace {

// Renderers alive, oldest first; textures are made for the newest.
std::vector<Renderer*>& liveRenderers() {
  static std::vector<Renderer*> renderers;
  return renderers;
}

SDL_Color toSdl(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, Size designSize)
    : sdl_(renderer), designSize_(designSize) {
  int w = 0, h = 0;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  viewport_ = showAll(w, h, designSize_);
  liveRenderers().push_back(this);
  // A reset device has lost every texture, cached or not; their kept pixels refill them.
  NotificationCenter::getInstance()->addObserver(this, kEventRendererReset, [this] {
    if (getInstance() == this) Texture::reloadAll();
  });
}

Renderer::~Renderer() {
  NotificationCenter::getInstance()->removeObserver(this);
  while (!targets_.empty()) popTarget();
  auto& live = liveRenderers();
  bool wasCurrent = !live.empty() && live.back() == this;
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (!wasCurrent) return;
  // Textures belong to this device; hand them to the renderer that is current again.
  Texture::dropAllDeviceTextures();
  if (!live.empty()) Texture::reloadAll();
}

SDL_Rect Renderer::showAll(int outputWidth, int outputHeight, Size design) {
  if (outputWidth <= 0 || outputHeight <= 0 || design.width <= 0 || design.height <= 0)
    return {0, 0, 0, 0};
  double scale = std::min(outputWidth / design.width, outputHeight / design.height);
  int w = std::min(outputWidth, static_cast<int>(std::lround(design.width * scale)));
  int h = std::min(outputHeight, static_cast<int>(std::lround(design.height * scale)));
  return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

Renderer* Renderer::getInstance() {
  auto& live = liveRenderers();
  return live.empty() ? nullptr : live.back();
}

void Renderer::setViewport(const SDL_Rect& letterboxInWindowPixels) {
  viewport_ = letterboxInWindowPixels;
  if (targets_.empty()) SDL_RenderSetViewport(sdl_, &viewport_);
}

void Renderer::beginFrame(Color4B clearColor) {
  while (!targets_.empty()) popTarget();
  clips_.clear();
  SDL_SetRenderTarget(sdl_, nullptr);
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_RenderSetViewport(sdl_, nullptr);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  SDL_RenderSetViewport(sdl_, &viewport_);
  inFrame_ = true;
  clear(clearColor);
}

void Renderer::endFrame() {
  while (!targets_.empty()) popTarget();
  SDL_RenderPresent(sdl_);
  inFrame_ = false;
}

SDL_Rect Renderer::currentPixelArea() const {
  if (!targets_.empty()) {
    const Texture* t = targets_.back().texture;
    return {0, 0, t->getPixelsWide(), t->getPixelsHigh()};
  }
  return {0, 0, viewport_.w, viewport_.h};
}

float Renderer::getPixelScale() const {
  return designSize_.width > 0 && viewport_.w > 0 ? viewport_.w / designSize_.width : 1;
}

float Renderer::getTextScale() const {
  return std::clamp(std::round(getPixelScale() * 16) / 16, 1.0f, 4.0f);
}

Vec2 Renderer::designToPixel(Vec2 design) const {
  if (!targets_.empty()) {
    const Texture* t = targets_.back().texture;
    const float d = t->getDensity();
    return {design.x * d, float(t->getPixelsHigh()) - design.y * d};
  }
  float sx = designSize_.width > 0 ? viewport_.w / designSize_.width : 1;
  float sy = designSize_.height > 0 ? viewport_.h / designSize_.height : 1;
  return {design.x * sx, (designSize_.height - design.y) * sy};
}

// Our pictures keep straight alpha, so both alpha blends of the screens mean ordinary "over"
// blending here. Source-alpha/one is SDL's additive blend on the screen; into a render target
// the alpha must add up too (SDL's additive mode leaves the target's alpha alone, which would
// leave a text outline invisible), so there we ask for that exact blend where the device offers
// custom blends and use "over" where it does not: for the usual black outline the two agree.
bool Renderer::applyBlend(SDL_Texture* texture, BlendFunc blend) {
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (blend == BlendFunc::ADDITIVE) {
    if (targets_.empty()) {
      mode = SDL_BLENDMODE_ADD;
    } else {
      SDL_BlendMode exact = SDL_ComposeCustomBlendMode(
          SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
          SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
      if (SDL_SetTextureBlendMode(texture, exact) == 0) return true;
      mode = SDL_BLENDMODE_BLEND;
    }
  } else if (blend == BlendFunc::DISABLE) {
    mode = SDL_BLENDMODE_NONE;
  }
  return SDL_SetTextureBlendMode(texture, mode) == 0;
}

void Renderer::applyDrawBlend(BlendFunc blend) {
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (blend == BlendFunc::ADDITIVE)
    mode = targets_.empty() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  if (blend == BlendFunc::DISABLE) mode = SDL_BLENDMODE_NONE;
  SDL_SetRenderDrawBlendMode(sdl_, mode);
}

void Renderer::drawTexturedQuad(Texture& texture, const Rect& source, const Rect& where,
                                const glm::mat3& nodeToWorld, Color4B tint, BlendFunc blend,
                                bool flipX, bool flipY, bool rotated) {
  if (!texture.sdl() || texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0) return;
  if (&texture == (targets_.empty() ? nullptr : targets_.back().texture)) return;
  applyBlend(texture.sdl(), blend);

  // Source rectangles are in design units of the texture (its pixels over its density).
  const float density = texture.getDensity();
  const float tw = float(texture.getPixelsWide()) / density;
  const float th = float(texture.getPixelsHigh()) / density;
  // Corners in node space, counter-clockwise from the bottom-left, with the matching corner of
  // the unrotated source picture as fractions (a to the right, b down).
  const Vec2 local[4] = {{where.getMinX(), where.getMinY()},
                         {where.getMaxX(), where.getMinY()},
                         {where.getMaxX(), where.getMaxY()},
                         {where.getMinX(), where.getMaxY()}};
  const float fa[4] = {0, 1, 1, 0};
  const float fb[4] = {1, 1, 0, 0};

  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    glm::vec3 world = nodeToWorld * glm::vec3(local[i].x, local[i].y, 1.0f);
    Vec2 pixel = designToPixel({world.x, world.y});
    float a = flipX ? 1 - fa[i] : fa[i];
    float b = flipY ? 1 - fb[i] : fb[i];
    float u, v;
    if (rotated) {
      // Packed turned 90 degrees clockwise: the picture's height runs along the atlas x.
      u = source.origin.x + (1 - b) * source.size.height;
      v = source.origin.y + a * source.size.width;
    } else {
      u = source.origin.x + a * source.size.width;
      v = source.origin.y + b * source.size.height;
    }
    vertices[i].position = SDL_FPoint{pixel.x, pixel.y};
    vertices[i].color = toSdl(tint);
    vertices[i].tex_coord = SDL_FPoint{u / tw, v / th};
  }
  // SDL's software renderer turns a pair of triangles that covers an upright rectangle into
  // a rectangle copy, and loses the texture's orientation when the quad is turned a quarter
  // (it shows one texel row stretched). Turned quads therefore go as two separate triangles.
  bool upright =
      !rotated && std::fabs(nodeToWorld[0][1]) < 1e-6f && std::fabs(nodeToWorld[1][0]) < 1e-6f;
  const Rect texels(source.origin * density, source.size * density);
  bool wholeTexels = texels.origin.x == std::floor(texels.origin.x) &&
                     texels.origin.y == std::floor(texels.origin.y) &&
                     texels.size.width == std::floor(texels.size.width) &&
                     texels.size.height == std::floor(texels.size.height);
  if (upright && wholeTexels) {
    // An upright quad of whole texels is a plain copy, which every renderer does fastest
    // (the software one blits it instead of filling two triangles).
    float x0 = std::min(vertices[0].position.x, vertices[2].position.x);
    float x1 = std::max(vertices[0].position.x, vertices[2].position.x);
    float y0 = std::min(vertices[0].position.y, vertices[2].position.y);
    float y1 = std::max(vertices[0].position.y, vertices[2].position.y);
    // Mirrored by the transform or by the sprite's own flip.
    bool mirrorX = (vertices[1].position.x < vertices[0].position.x) != flipX;
    bool mirrorY = (vertices[3].position.y > vertices[0].position.y) != flipY;
    SDL_Rect src{int(texels.origin.x), int(texels.origin.y), int(texels.size.width),
                 int(texels.size.height)};
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    // Only the texels that land on the target are copied: the software renderer scales the
    // whole source into a scratch picture the size of the destination first, and a map drawn
    // four times magnified would cost a fresh 60 MB picture per layer per frame.
    if (!clipCopy(src, dst, mirrorX, mirrorY)) return;
    int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(texture.sdl(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture.sdl(), tint.a);
    SDL_RenderCopyExF(sdl_, texture.sdl(), &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    return;
  }
  SDL_SetTextureColorMod(texture.sdl(), 255, 255, 255);
  SDL_SetTextureAlphaMod(texture.sdl(), 255);
  if (upright) {
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, texture.sdl(), vertices, 4, indices, 6);
  } else {
    const SDL_Vertex first[3] = {vertices[0], vertices[1], vertices[2]};
    const SDL_Vertex second[3] = {vertices[0], vertices[2], vertices[3]};
    SDL_RenderGeometry(sdl_, texture.sdl(), first, 3, nullptr, 0);
    SDL_RenderGeometry(sdl_, texture.sdl(), second, 3, nullptr, 0);
  }
}

void Renderer::drawSolidQuad(const Rect& where, const glm::mat3& nodeToWorld, Color4B color,
                             BlendFunc blend) {
  applyDrawBlend(blend);
  const Vec2 local[4] = {{where.getMinX(), where.getMinY()},
                         {where.getMaxX(), where.getMinY()},
                         {where.getMaxX(), where.getMaxY()},
                         {where.getMinX(), where.getMaxY()}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    glm::vec3 world = nodeToWorld * glm::vec3(local[i].x, local[i].y, 1.0f);
    Vec2 pixel = designToPixel({world.x, world.y});
    vertices[i].position = SDL_FPoint{pixel.x, pixel.y};
    vertices[i].color = toSdl(color);
    vertices[i].tex_coord = SDL_FPoint{0, 0};
  }
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(sdl_, nullptr, vertices, 4, indices, 6);
}

bool Renderer::pushTarget(Texture& target) {
  if (!target.isTarget() || !target.sdl()) {
    LogLine("renderer: a texture that is no render target cannot be drawn into");
    return false;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
  if (SDL_SetRenderTarget(sdl_, target.sdl()) != 0) {
    LogLine("renderer: cannot draw into a texture: %s", SDL_GetError());
    return false;
  }
  target.retain();
  targets_.push_back({&target, previous});
  applyClip();
  return true;
}

void Renderer::popTarget() {
  if (targets_.empty()) return;
  Target top = targets_.back();
  targets_.pop_back();
  SDL_SetRenderTarget(sdl_, targets_.empty() ? nullptr : targets_.back().texture->sdl());
  if (targets_.empty()) SDL_RenderSetViewport(sdl_, &viewport_);
  top.texture->release();
  applyClip();
}

namespace {
// One axis of clipCopy: the copy covers [lo, lo + size) of the target with `texels` texels
// starting at `first`; keeps the texels meeting [0, limit).
bool ClipAxis(int& first, int& texels, float& lo, float& size, float limit, bool mirrored) {
  if (texels <= 0 || size <= 0) return false;
  const float hi = lo + size;
  if (hi <= 0 || lo >= limit) return false;
  if (lo >= 0 && hi <= limit) return true;
  const float perTexel = size / texels;
  // Texel offsets, counted from the edge where the source starts, that are on the target.
  float from = (std::max(lo, 0.0f) - lo) / perTexel;
  float to = (std::min(hi, limit) - lo) / perTexel;
  if (mirrored) {
    const float f = texels - to;
    to = texels - from;
    from = f;
  }
  const int a = std::max(0, int(std::floor(from)));
  const int b = std::min(texels, int(std::ceil(to)));
  if (b <= a) return false;
  lo = mirrored ? hi - b * perTexel : lo + a * perTexel;
  size = (b - a) * perTexel;
  first += a;
  texels = b - a;
  return true;
}
}  // namespace

bool Renderer::clipCopy(SDL_Rect& src, SDL_FRect& dst, bool mirrorX, bool mirrorY) const {
  const SDL_Rect area = currentPixelArea();
  return ClipAxis(src.x, src.w, dst.x, dst.w, float(area.w), mirrorX) &&
         ClipAxis(src.y, src.h, dst.y, dst.h, float(area.h), mirrorY);
}

void Renderer::pushClip(const Rect& where) {
  Vec2 a = designToPixel({where.getMinX(), where.getMaxY()});
  Vec2 b = designToPixel({where.getMaxX(), where.getMinY()});
  int x0 = int(std::lround(std::min(a.x, b.x))), y0 = int(std::lround(std::min(a.y, b.y)));
  int x1 = int(std::lround(std::max(a.x, b.x))), y1 = int(std::lround(std::max(a.y, b.y)));
  SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  for (auto it = clips_.rbegin(); it != clips_.rend(); ++it) {
    if (it->targetDepth != targets_.size()) continue;
    SDL_Rect inside{0, 0, 0, 0};
    if (!SDL_IntersectRect(&rect, &it->pixels, &inside)) inside = {0, 0, 0, 0};
    rect = inside;
    break;
  }
  clips_.push_back({rect, targets_.size()});
  applyClip();
}

void Renderer::popClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  applyClip();
}

void Renderer::applyClip() {
  for (auto it = clips_.rbegin(); it != clips_.rend(); ++it) {
    if (it->targetDepth != targets_.size()) continue;
    if (it->pixels.w <= 0 || it->pixels.h <= 0) {
      // SDL takes an empty rectangle as "no clip": clip to one pixel off the area instead.
      SDL_Rect nowhere{-2, -2, 1, 1};
      SDL_RenderSetClipRect(sdl_, &nowhere);
    } else {
      SDL_RenderSetClipRect(sdl_, &it->pixels);
    }
    return;
  }
  SDL_RenderSetClipRect(sdl_, nullptr);
}

void Renderer::clear(Color4B color) {
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(sdl_, nullptr);
}

SDL_Surface* Renderer::readPixels() {
  SDL_Rect area = currentPixelArea();
  if (area.w <= 0 || area.h <= 0) return nullptr;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  // SDL reads in output pixels (only clipped to the viewport): step over the letterbox bars.
  if (targets_.empty()) {
    area.x += viewport_.x;
    area.y += viewport_.y;
  }
  if (SDL_RenderReadPixels(sdl_, &area, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) !=
      0) {
    LogLine("renderer: cannot read pixels back: %s", SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

Color4B Renderer::readPixel(Vec2 designPoint) {
  Vec2 p = designToPixel(designPoint);
  SDL_Rect area = currentPixelArea();
  SDL_Rect one{int(p.x), int(p.y), 1, 1};
  if (one.x < 0 || one.y < 0 || one.x >= area.w || one.y >= area.h) return {0, 0, 0, 0};
  if (targets_.empty()) {
    one.x += viewport_.x;
    one.y += viewport_.y;
  }
  uint8_t rgba[4] = {0, 0, 0, 0};
  if (SDL_RenderReadPixels(sdl_, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return {0, 0, 0, 0};
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

bool Renderer::saveScreenshot(const std::string& pngPath) {
  SDL_Surface* pixels = readPixels();
  if (!pixels) {
    LogLine("renderer: no frame to save to \"%s\"", pngPath.c_str());
    return false;
  }
  // A screenshot is of the screen: opaque, whatever alpha the blends left behind.
  SDL_Surface* opaque = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(pixels);
  bool ok = opaque && IMG_SavePNG(opaque, pngPath.c_str()) == 0;
  if (!ok) LogLine("renderer: cannot write \"%s\": %s", pngPath.c_str(), IMG_GetError());
  if (opaque) SDL_FreeSurface(opaque);
  return ok;
}

}  // namespace rt
