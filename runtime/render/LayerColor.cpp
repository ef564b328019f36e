/*
 * Fills the rectangle from the node's origin to its content size with one colour. That colour is
 * stored as the node's own colour and opacity instead of a separate field, and draw puts it
 * together again from the displayed values.
 */
#include "runtime/render/LayerColor.h"

#include "runtime/render/Renderer.h"

namespace rt {

LayerColor* LayerColor::create(const Color4B& color) {
  // Without a live renderer the constant design size stands in.
  Renderer* renderer = Renderer::getInstance();
  Size design = renderer ? renderer->getDesignSize() : kDesignSize;
  return create(color, design.width, design.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* layer = new LayerColor();
  if (!layer->initWithColor(color, width, height)) {
    // Not yet autoreleased here, so it is deleted directly.
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::draw(Renderer& renderer, const glm::mat3& nodeToWorld) {
  const Color3B& c = getDisplayedColor();
  renderer.drawSolidQuad(Rect(Vec2(), contentSize_), nodeToWorld,
                         Color4B(c.r, c.g, c.b, getDisplayedOpacity()), blend_);
}

}  // namespace rt
