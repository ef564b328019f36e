#pragma once
// A picture stretched to any size without stretching its border: the cap insets name the
// centre rectangle (texture pixels, origin top-left, inside the source rectangle); the four
// corners keep their size, the edges stretch one way and the centre both. When the preferred
// size is smaller than the two corners together, the corners shrink to fit.
#include <string>

#include "runtime/core/Node.h"
#include "runtime/render/SpriteFrame.h"
#include "runtime/render/Texture.h"

namespace rt {

class Scale9Sprite : public Node {
 public:
  static Scale9Sprite* create();
  // `rect` empty: the whole picture. `capInsets` empty: the middle third each way.
  static Scale9Sprite* create(const std::string& filename, const Rect& rect = Rect(),
                              const Rect& capInsets = Rect());
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
  static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                 const Rect& capInsets = Rect());
  ~Scale9Sprite() override;

  bool init() override;
  bool initWithFile(const std::string& filename, const Rect& rect, const Rect& capInsets);
  bool initWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets);

  void setPreferredSize(const Size& size) { setContentSize(size); }
  Size getPreferredSize() const { return contentSize_; }
  // The size of the source rectangle.
  Size getOriginalSize() const { return rect_.size; }
  void setCapInsets(const Rect& capInsets);
  Rect getCapInsets() const { return capInsets_; }
  Texture* getTexture() const { return texture_; }

  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }

  void draw(Renderer& renderer, const glm::mat3& nodeToWorld) override;

 protected:
  Scale9Sprite();

  Texture* texture_ = nullptr;
  Rect rect_;
  Rect capInsets_;  // as given (empty = default)
  Rect centre_;     // in effect, relative to rect_'s origin
  BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace rt
