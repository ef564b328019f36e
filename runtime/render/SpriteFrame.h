#pragma once
// One picture inside a texture: the rectangle it occupies (texture pixels, origin top-left),
// whether the packer stored it turned 90 degrees clockwise, and the trimmed-away margin
// (offset of the rectangle's centre from the untrimmed picture's centre, y up, and the
// untrimmed size), so a trimmed frame still sits where the artist drew it.
#include "runtime/core/Ref.h"
#include "runtime/core/Types.h"
#include "runtime/render/Texture.h"

namespace rt {

class SpriteFrame : public Ref {
 public:
  // The whole texture when `rect` is empty.
  static SpriteFrame* create(Texture* texture, const Rect& rect);
  static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                             Size originalSize);
  ~SpriteFrame() override;

  Texture* getTexture() const { return texture_; }
  // The frame's rectangle in the texture, unrotated size.
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  Vec2 getOffset() const { return offset_; }
  Size getOriginalSize() const { return originalSize_; }

 private:
  SpriteFrame() = default;
  bool init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

  Texture* texture_ = nullptr;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
};

}  // namespace rt
