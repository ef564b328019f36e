#pragma once
// A textured rectangle: a whole picture, a rectangle of it, or a sprite frame of a sheet.
// The content size is the (untrimmed) size of what it shows; colour and opacity tint it.
#include <string>

#include "runtime/core/Node.h"
#include "runtime/render/SpriteFrame.h"
#include "runtime/render/Texture.h"

namespace rt {

class Sprite : public Node {
 public:
  static Sprite* create();
  // A picture through the texture cache; null when the file is missing.
  static Sprite* create(const std::string& filename);
  static Sprite* create(const std::string& filename, const Rect& rect);
  static Sprite* createWithTexture(Texture* texture);
  static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // A frame of the sprite-frame cache; null when there is no such frame.
  static Sprite* createWithSpriteFrameName(const std::string& name);
  ~Sprite() override;

  bool init() override;
  bool initWithFile(const std::string& filename);
  bool initWithFile(const std::string& filename, const Rect& rect);
  bool initWithTexture(Texture* texture);
  bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithSpriteFrameName(const std::string& name);

  // Keeps the current rectangle; a sprite without one takes the whole new texture.
  virtual void setTexture(Texture* texture);
  void setTexture(const std::string& filename);
  Texture* getTexture() const { return texture_; }
  // The texture pixels shown (origin top-left); the content size follows.
  void setTextureRect(const Rect& rect);
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rectRotated_; }

  // Shows a frame: its texture, rectangle, rotation and trim.
  void setSpriteFrame(SpriteFrame* frame);
  void setSpriteFrame(const std::string& frameName);
  void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
  // The frame last set (or one describing the current texture and rectangle).
  SpriteFrame* getSpriteFrame();
  bool isFrameDisplayed(SpriteFrame* frame) const;

  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  void setFlippedY(bool flipped) { flippedY_ = flipped; }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }

  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }

  void draw(Renderer& renderer, const glm::mat3& nodeToWorld) override;

 protected:
  Sprite();
  // The rectangle in node space the texture rectangle covers (inside a trimmed frame's
  // untrimmed content size).
  Rect quadInNodeSpace() const;

  Texture* texture_ = nullptr;
  SpriteFrame* frame_ = nullptr;
  Rect rect_;
  bool rectRotated_ = false;
  Vec2 frameOffset_;
  bool flippedX_ = false, flippedY_ = false;
  // Our pictures carry straight alpha: ordinary "over" blending.
  BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace rt
