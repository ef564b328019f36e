#pragma once
// A layer filled with one colour (the dimming behind a dialog, a plain background).
#include "runtime/core/Layer.h"

namespace rt {

class LayerColor : public Layer {
 public:
  // Covers the design area unless a size is given.
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool initWithColor(const Color4B& color, float width, float height);

  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }

  void draw(Renderer& renderer, const glm::mat3& nodeToWorld) override;

 protected:
  LayerColor() = default;
  BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace rt
