#include "runtime/render/Scale9Sprite.h"

#include <algorithm>

#include "runtime/render/Renderer.h"
#include "runtime/render/SpriteFrameCache.h"
#include "runtime/render/TextureCache.h"

namespace rt {

Scale9Sprite::Scale9Sprite() { anchorPoint_ = Vec2(0.5f, 0.5f); }

Scale9Sprite::~Scale9Sprite() {
  if (texture_) texture_->release();
}

Scale9Sprite* Scale9Sprite::create() {
  auto* sprite = new Scale9Sprite();
  if (!sprite->init()) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect,
                                   const Rect& capInsets) {
  auto* sprite = new Scale9Sprite();
  if (!sprite->initWithFile(filename, rect, capInsets)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  if (!frame || frame->isRotated()) return nullptr;  // our sheets do not pack nine-slices turned
  auto* sprite = new Scale9Sprite();
  if (!sprite->initWithTexture(frame->getTexture(), frame->getRect(), capInsets)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets) {
  return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name),
                               capInsets);
}

bool Scale9Sprite::init() { return Node::init(); }

bool Scale9Sprite::initWithFile(const std::string& filename, const Rect& rect,
                                const Rect& capInsets) {
  Texture* texture = TextureCache::getInstance()->addImage(filename);
  return texture && initWithTexture(texture, rect, capInsets);
}

bool Scale9Sprite::initWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets) {
  if (!Node::init() || !texture) return false;
  texture->retain();
  if (texture_) texture_->release();
  texture_ = texture;
  Rect whole(Vec2(), texture->getContentSize());
  rect_ = (rect.size.width > 0 && rect.size.height > 0) ? rect : whole;
  // A rectangle reaching outside the picture is cut back to it.
  float x0 = std::clamp(rect_.getMinX(), 0.f, whole.size.width);
  float y0 = std::clamp(rect_.getMinY(), 0.f, whole.size.height);
  float x1 = std::clamp(rect_.getMaxX(), x0, whole.size.width);
  float y1 = std::clamp(rect_.getMaxY(), y0, whole.size.height);
  rect_ = Rect(x0, y0, x1 - x0, y1 - y0);
  if (rect_.size.width <= 0 || rect_.size.height <= 0) return false;
  setCapInsets(capInsets);
  setContentSize(rect_.size);
  return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
  capInsets_ = capInsets;
  const float w = rect_.size.width, h = rect_.size.height;
  if (capInsets.size.width <= 0 && capInsets.size.height <= 0 && capInsets.origin == Vec2()) {
    centre_ = Rect(w / 3, h / 3, w / 3, h / 3);
    return;
  }
  // Insets are given in the picture's pixels; keep the centre inside the source rectangle.
  float cx = std::clamp(capInsets.origin.x, 0.f, w);
  float cy = std::clamp(capInsets.origin.y, 0.f, h);
  float cw = std::clamp(capInsets.size.width, 0.f, w - cx);
  float ch = std::clamp(capInsets.size.height, 0.f, h - cy);
  centre_ = Rect(cx, cy, cw, ch);
}

void Scale9Sprite::draw(Renderer& renderer, const glm::mat3& nodeToWorld) {
  if (!texture_ || contentSize_.width <= 0 || contentSize_.height <= 0) return;
  // Source columns and rows (texture pixels, y down from the rectangle's top).
  const float srcX[4] = {0, centre_.getMinX(), centre_.getMaxX(), rect_.size.width};
  const float srcY[4] = {0, centre_.getMinY(), centre_.getMaxY(), rect_.size.height};

  // Destination columns and rows (node space; rows counted from the top, y up).
  auto split = [](float start, float end, float total, float out[4]) {
    float before = start, after = total - end;
    float size = out[3];
    float scale = (before + after > size && before + after > 0) ? size / (before + after) : 1;
    out[0] = 0;
    out[1] = before * scale;
    out[2] = size - after * scale;
  };
  float dstX[4], dstY[4];
  dstX[3] = contentSize_.width;
  dstY[3] = contentSize_.height;
  split(srcX[1], srcX[2], srcX[3], dstX);
  split(srcY[1], srcY[2], srcY[3], dstY);

  const Color3B& c = getDisplayedColor();
  const Color4B tint(c.r, c.g, c.b, getDisplayedOpacity());
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      float sx = srcX[col], sy = srcY[row];
      float sw = srcX[col + 1] - sx, sh = srcY[row + 1] - sy;
      float dw = dstX[col + 1] - dstX[col], dh = dstY[row + 1] - dstY[row];
      if (dw <= 0 || dh <= 0) continue;
      // A centre of no width still has to fill its stretch: use the pixel at its edge.
      if (sw <= 0) {
        sw = 1;
        sx = std::min(sx, rect_.size.width - 1);
      }
      if (sh <= 0) {
        sh = 1;
        sy = std::min(sy, rect_.size.height - 1);
      }
      // Smooth sampling of a stretched middle would blend in the border texels beside
      // it; half a texel in from each side it samples only its own.
      if (col == 1 && dw != sw) {
        float inset = std::min(0.5f, sw / 2);
        sx += inset;
        sw -= 2 * inset;
      }
      if (row == 1 && dh != sh) {
        float inset = std::min(0.5f, sh / 2);
        sy += inset;
        sh -= 2 * inset;
      }
      Rect source(rect_.origin.x + sx, rect_.origin.y + sy, sw, sh);
      Rect where(dstX[col], contentSize_.height - dstY[row + 1], dw, dh);
      renderer.drawTexturedQuad(*texture_, source, where, nodeToWorld, tint, blend_);
    }
  }
}

}  // namespace rt
