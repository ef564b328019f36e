/*
 * Sizes, colours and outlines a button whose background and title label become its children. Most
 * setters store a value and then run needsLayout, which works out the size, centres the parts and
 * picks the colours for the current state; the base class calls it as well when a press, selection
 * or disabling changes that state. The outline is a texture painted with the title itself, and
 * outlinedText_ records the string it shows, so a press recolours the title without painting the
 * outline again.
 */
#include "runtime/widgets/ControlButton.h"

#include <algorithm>
#include <cmath>

#include "runtime/render/Label.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Scale9Sprite.h"

namespace rt {

namespace {
constexpr int kOutlineCopies = 24;  // one every 15 degrees: round at any width a title uses
}

ControlButton* ControlButton::create(Label* title, Scale9Sprite* background) {
  return createAutoreleasedWith<ControlButton>(
      [&](ControlButton* b) { return b->initWithLabelAndBackground(title, background); });
}

bool ControlButton::initWithLabelAndBackground(Label* title, Scale9Sprite* background) {
  if (!title || !background || !Control::init()) return false;
  title_ = title;
  background_ = background;
  // The label's own colour becomes the normal one, the fallback for states without an entry. It
  // must be stored before needsLayout, which sets the title's colour from this map.
  titleColors_[State::Normal] = title->getColor();
  background_->setAnchorPoint({0.5f, 0.5f});
  title_->setAnchorPoint({0.5f, 0.5f});
  // The gap between -2 and 1 leaves room for the outline, which is added at 0: over the
  // background, under the title.
  addChild(background_, -2);
  addChild(title_, 1);
  needsLayout();
  return true;
}

void ControlButton::setPreferredSize(const Size& size) {
  preferredSize_ = size;
  needsLayout();
}

void ControlButton::setTitle(const std::string& text) {
  title_->setString(text);
  needsLayout();
}

const std::string& ControlButton::getTitle() const { return title_->getString(); }

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
  titleColors_[state] = color;
  needsLayout();
}

Color3B ControlButton::getTitleColorForState(State state) const {
  auto it = titleColors_.find(state);
  if (it == titleColors_.end()) it = titleColors_.find(State::Normal);
  return it == titleColors_.end() ? Color3B::WHITE : it->second;
}

void ControlButton::setTitleOutline(const Color3B& color, float width) {
  outlineColor_ = color;
  // A negative width counts as 0, with which rebuildOutline only removes the old outline.
  outlineWidth_ = std::max(0.f, width);
  rebuildOutline();
}

void ControlButton::needsLayout() {
  if (!title_ || !background_) return;
  Size titleSize = title_->getContentSize();
  // The preferred size is a minimum, taken per axis: a 100 x 20 title with a preferred 80 x 40
  // gives max(80, 124) by max(40, 32), so 124 x 40.
  Size size(std::max(preferredSize_.width, titleSize.width + 2 * kMarginX),
            std::max(preferredSize_.height, titleSize.height + 2 * kMarginY));
  setContentSize(size);
  background_->setPreferredSize(size);
  background_->setPosition(size.width / 2, size.height / 2);
  title_->setPosition(size.width / 2, size.height / 2);
  State state = getState();
  title_->setColor(getTitleColorForState(state));
  background_->setColor(state == State::Highlighted ? kPressedTint : Color3B::WHITE);
  if (outline_) outline_->setPosition(title_->getPosition());
  if (outlineWidth_ > 0 && title_->getString() != outlinedText_) rebuildOutline();
}

void ControlButton::rebuildOutline() {
  if (outline_) {
    removeChild(outline_, true);
    outline_ = nullptr;
  }
  // Recorded before the early returns, so that needsLayout does not try again at each state change
  // when there was nothing to draw.
  outlinedText_ = title_->getString();
  if (outlineWidth_ <= 0 || outlinedText_.empty()) return;
  const Size textSize = title_->getContentSize();
  const float w = outlineWidth_;
  RenderTexture* outline = RenderTexture::create(int(std::ceil(textSize.width + 2 * w)),
                                                 int(std::ceil(textSize.height + 2 * w)));
  if (!outline) return;  // no renderer (a test without a window): the title stays plain

  // The title drawn in the outline colour round a circle, into the texture's own space.
  const Vec2 position = title_->getPosition();
  // The visible title is the brush, so whatever the loop changes on it is saved here and must be
  // put back afterwards.
  const Color3B colour = title_->getColor();
  const Color4B fill = title_->getTextColor();
  const BlendFunc blend = title_->getBlendFunc();
  title_->setColor(outlineColor_);
  title_->setTextColor({255, 255, 255, fill.a});
  title_->setBlendFunc(BlendFunc::ADDITIVE);
  // The spare w on each side keeps the shifted copies within the texture. For a 100 x 20 title and
  // w = 2 the texture is 104 x 24 and the base (52, 12); copy 0 is drawn at (52, 14) and copy 6, a
  // quarter turn on, at (54, 12).
  const Vec2 base(textSize.width / 2 + w, textSize.height / 2 + w);
  outline->beginWithClear(0, 0, 0, 0);
  for (int i = 0; i < kOutlineCopies; ++i) {
    float r = float(i) * 2 * 3.14159265f / kOutlineCopies;
    title_->setPosition(base.x + std::sin(r) * w, base.y + std::cos(r) * w);
    outline->drawNode(title_);
  }
  outline->end();
  title_->setPosition(position);
  title_->setColor(colour);
  title_->setTextColor(fill);
  title_->setBlendFunc(blend);

  outline_ = outline;
  outline_->setPosition(position);
  addChild(outline_, 0);
}

}  // namespace rt
