#pragma once
// An off-screen picture that nodes are drawn into: begin, visit nodes (or drawNode), end.
// Inside, a node's parent space is the texture's own space in design units, (0, 0) at its
// bottom-left.
//
// What is drawn accumulates premultiplied on the device; `end` reads it back and turns it into
// an ordinary straight-alpha picture, so the result draws with the same blends as any sprite,
// survives a device reset and can be checked pixel by pixel. The picture is centred on the
// node's anchor point and the content size is the texture's size in design units.
#include "runtime/render/Sprite.h"
#include "runtime/render/Texture.h"

namespace rt {

class RenderTexture : public Node {
 public:
  // A picture of that many design units. It holds as many pixels per unit as text does
  // (Renderer::getTextScale, fixed when it is made), so outlines drawn from labels stay as
  // sharp as the labels. Null (with a log line) for a non-positive or oversized request, or
  // without a renderer.
  static RenderTexture* create(int unitsWide, int unitsHigh);
  ~RenderTexture() override;

  bool begin();
  bool beginWithClear(float r, float g, float b, float a);
  // Visits `node` into the texture as if the texture were its parent.
  void drawNode(Node* node);
  void end();
  // Clears to a colour (outside begin/end too).
  void clear(float r, float g, float b, float a);
  bool isDrawing() const { return drawing_; }

  // What is shown: the picture made by the last `end`.
  Sprite* getSprite() const { return sprite_; }
  Texture* getTexture() const { return sprite_ ? sprite_->getTexture() : nullptr; }
  // The device target drawing goes into.
  Texture* getTarget() const { return target_; }

  void draw(Renderer& renderer, const glm::mat3& nodeToWorld) override;

 protected:
  RenderTexture() = default;
  bool initWithSize(int unitsWide, int unitsHigh);

  Texture* target_ = nullptr;
  Sprite* sprite_ = nullptr;
  bool drawing_ = false;
};

}  // namespace rt
