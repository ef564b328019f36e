#include "ui/Text.h"

#include <cmath>

#include "runtime/render/RenderTexture.h"
#include "runtime/render/Sprite.h"

Text* Text::create(const std::string& text, float fontSize, int strokeSize) {
  return rt::createAutoreleased<Text>(text, fontSize, strokeSize);
}

Text* Text::create(const std::string& text, float fontSize, int strokeSize, const rt::Size&,
                   rt::TextHAlignment) {
  return create(text, fontSize, strokeSize);
}

Text* Text::create(const std::string& text, float fontSize, int strokeSize, const rt::Size&,
                   rt::TextHAlignment, rt::TextVAlignment) {
  return create(text, fontSize, strokeSize);
}

bool Text::init(const std::string& text, float fontSize, int strokeSize) {
  if (!Node::init()) return false;
  m_pLabel = rt::Label::createWithTTF(text, kFont, fontSize);
  if (!m_pLabel) return false;
  addChild(m_pLabel);
  m_nStrokeSize = strokeSize;
  m_strokeColor = rt::Color3B::BLACK;
  if (!text.empty()) _createEdge();
  return true;
}

void Text::setString(const std::string& text) {
  m_pLabel->setString(text);
  _createEdge();
}

void Text::setColor(const rt::Color3B& color) {
  m_pLabel->setTextColor(rt::Color4B(color, m_pLabel->getTextColor().a));
}

void Text::setAroundColor(const rt::Color3B& color) {
  m_strokeColor = color;
  _createEdge();
}

void Text::_createEdge() {
  if (m_pStroke) {
    removeChild(m_pStroke);
    m_pStroke = nullptr;
  }
  m_pStroke = createStroke(m_pLabel, m_nStrokeSize, m_strokeColor, 255);
  if (m_pStroke) addChild(m_pStroke, m_pLabel->getLocalZOrder() - 1);
}

rt::RenderTexture* Text::createStroke(rt::Sprite* sprite, int size, const rt::Color3B& color,
                                      uint8_t opacity) {
  if (!sprite || !sprite->getTexture()) return nullptr;
  // 1. A texture the picture plus the outline's width on every side.
  const rt::Size picture = sprite->getTexture()->getContentSize();
  const float W = picture.width, H = picture.height;
  rt::RenderTexture* stroke = rt::RenderTexture::create(int(W + 2 * size), int(H + 2 * size));
  if (!stroke) return nullptr;

  // 2, 3. Draw the sprite itself in the outline colour, adding alpha copy over copy.
  const rt::Vec2 savedPosition = sprite->getPosition();
  const rt::Color3B savedColor = sprite->getColor();
  const uint8_t savedOpacity = sprite->getOpacity();
  const bool savedVisible = sprite->isVisible();
  const rt::BlendFunc savedBlend = sprite->getBlendFunc();
  sprite->setColor(color);
  sprite->setOpacity(opacity);
  // A label tints its letters by its fill and its node colour both; drawn with a white fill,
  // the outline is the outline colour and not that colour times the letters' own.
  rt::Label* label = dynamic_cast<rt::Label*>(sprite);
  const rt::Color4B savedFill = label ? label->getTextColor() : rt::Color4B();
  if (label) label->setTextColor(rt::Color4B(255, 255, 255, savedFill.a));
  sprite->setBlendFunc(rt::BlendFunc{rt::gl::SRC_ALPHA, rt::gl::ONE});

  // 4. Where the sprite's anchor falls in the texture when the picture sits centred in it.
  const rt::Vec2 anchor = sprite->getAnchorPoint();
  const rt::Vec2 base(W * anchor.x + size, H * anchor.y + size);
  // 5. The texture is centred on its own anchor; the picture's centre lies (0.5 - anchor) of
  // its size away from the sprite's position. That is -W/2 for anchor 0, nothing for 0.5 and
  // +W/2 for 1, and stays right for any anchor between.
  const rt::Vec2 offset((anchor.x - 0.5f) * W, (anchor.y - 0.5f) * H);

  // 6. 24 copies round the circle of radius `size`.
  stroke->begin();
  for (int a = 0; a < 360; a += 15) {
    const float r = float(a) * 0.017453292f;
    sprite->setPosition(base.x + std::sin(r) * float(size), base.y + std::cos(r) * float(size));
    stroke->drawNode(sprite);
  }
  stroke->end();

  // 7, 8.
  sprite->setPosition(savedPosition);
  sprite->setColor(savedColor);
  sprite->setBlendFunc(savedBlend);
  sprite->setVisible(savedVisible);
  sprite->setOpacity(savedOpacity);
  if (label) label->setTextColor(savedFill);
  stroke->setPosition(savedPosition - offset);
  if (rt::Texture* texture = stroke->getTexture()) texture->setAntiAliasTexParameters();
  return stroke;
}
