/*
 * Fills in a frame's description once at creation and keeps its texture alive for as long as the
 * frame lives. The short create passes on to the full one.
 */
#include "runtime/render/SpriteFrame.h"

namespace rt {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
  return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
  auto* frame = new SpriteFrame();
  if (!frame->init(texture, rect, rotated, offset, originalSize)) {
    delete frame;
    return nullptr;
  }
  frame->autorelease();
  return frame;
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                       Size originalSize) {
  if (!texture) return false;
  texture_ = texture;
  texture_->retain();
  rect_ = rect;
  // An empty rectangle becomes the whole texture, and an empty original size then follows it: 0 x
  // 0 on a 64 x 32 texture gives 64 x 32 for both.
  if (rect_.size.width <= 0 || rect_.size.height <= 0)
    rect_ = Rect(Vec2(), texture->getContentSize());
  rotated_ = rotated;
  offset_ = offset;
  originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect_.size;
  return true;
}

SpriteFrame::~SpriteFrame() {
  if (texture_) texture_->release();
}

}  // namespace rt
