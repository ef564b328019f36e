/*
 * Builds the picture buttons and turns a release inside one into a raised flag and a call to the
 * owner. Both create forms end in onInit, which has initButton make the background, the title and
 * the touch handler; that handler runs the subclass's onPress, and so its callback. The outline is
 * separate: createStroke makes it on request, and needsLayout then keeps it on the title.
 */
#include "ui/UIBtn.h"

#include "runtime/render/Label.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Scale9Sprite.h"
#include "runtime/render/TextureCache.h"
#include "ui/Text.h"

// Returns the value from before the clearing, so a poll with `clear` set reports a press once and
// the next poll gives false until another press.
bool UIBtnBase::isSelect(bool clear) {
  const bool selected = m_bSelect;
  if (clear) m_bSelect = false;
  return selected;
}

// Needs the title that initButton made. An earlier outline is removed first, so repeated calls,
// such as one per dialog layout, don't stack outlines.
void UIBtnBase::createStroke(int size, const rt::Color3B& color) {
  if (!m_pTitle) return;
  if (m_pStroke) {
    removeChild(m_pStroke);
    m_pStroke = nullptr;
  }
  m_pStroke = Text::createStroke(m_pTitle, size, color, 255);
  if (!m_pStroke) return;
  // needsLayout gives the outline the title's own position, so the two must share an anchor to
  // line up; at (0.5, 0.5) their centres coincide.
  m_pStroke->setAnchorPoint(m_pTitle->getAnchorPoint());
  addChild(m_pStroke, m_pTitle->getLocalZOrder() - 1);
}

bool UIBtnBase::initButton(const std::string& title, float fontSize, const std::string& image,
                           const rt::Rect& capInsets) {
  rt::Texture* texture = rt::TextureCache::getInstance()->addImage(image);
  if (!texture) return false;
  // The slice covers the whole picture, measured in its pixels.
  const rt::Rect whole(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
  rt::Scale9Sprite* background = rt::Scale9Sprite::create(image, whole, capInsets);
  m_pTitle = rt::Label::createWithTTF(title, kFont, fontSize);
  if (!background || !m_pTitle) return false;
  m_pTitle->setTextColor(rt::Color4B(255, 255, 255, 255));
  const rt::Size text = m_pTitle->getContentSize();
  if (!initWithLabelAndBackground(m_pTitle, background)) return false;
  // Leaves 30 on the left and right and 15 above and below: a title of 100 x 24 gives a button of
  // 160 x 54.
  setPreferredSize(rt::Size(text.width + 60, text.height + 30));
  addHandler(rt::ControlEvent::TouchUpInside, [this](rt::Ref*, rt::ControlEvent) { onPress(); });
  return true;
}

// The outline is the title's own shape: it goes where the layout puts the title.
void UIBtnBase::needsLayout() {
  // The base layout goes first because it places the title; copied earlier, the position would be
  // the old one.
  rt::ControlButton::needsLayout();
  if (m_pStroke && m_pTitle) m_pStroke->setPosition(m_pTitle->getPosition());
}

rt::Size UIBtnBase::imageSize(const std::string& image) {
  rt::Texture* texture = rt::TextureCache::getInstance()->addImage(image);
  if (!texture) return rt::Size();
  return rt::Size(float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
}

// An 80 x 40 picture gives (40, 20, 1, 1).
rt::Rect UIBtnBase::middleInsets(const rt::Size& image) {
  return rt::Rect(image.width * 0.5f, image.height * 0.5f, 1, 1);
}

UIBtn* UIBtn::create(const std::string& title, float fontSize, const std::string& image,
                     const rt::Rect& capInsets, void* userData) {
  auto* button = new UIBtn();
  if (!button->onInit(title, fontSize, image, capInsets, userData)) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  return button;
}

UIBtn* UIBtn::create(const std::string& title, float fontSize, const std::string& image,
                     void* userData) {
  const rt::Size size = imageSize(image);
  UIBtn* button = create(title, fontSize, image, middleInsets(size), userData);
  // Replaces the size initButton took from the title, so a long title doesn't widen this form.
  if (button) button->setPreferredSize(size);
  return button;
}

bool UIBtn::onInit(const std::string& title, float fontSize, const std::string& image,
                   const rt::Rect& capInsets, void* userData) {
  if (!initButton(title, fontSize, image, capInsets)) return false;
  m_pUserData = userData;
  return true;
}

void UIBtn::callback(rt::Ref*, rt::ControlEvent) {
  m_bSelect = true;
  // Without user data only the flag tells of the press.
  if (m_pUserData && m_pCallback) m_pCallback(m_pUserData, this);
}

UIBtn2* UIBtn2::create(const std::string& title, float fontSize, const std::string& image,
                       const rt::Rect& capInsets, CallbackDelegate* target, CallbackFunc func) {
  auto* button = new UIBtn2();
  if (!button->onInit(title, fontSize, image, capInsets, target, func)) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  return button;
}

UIBtn2* UIBtn2::create(const std::string& title, float fontSize, const std::string& image,
                       CallbackDelegate* target, CallbackFunc func) {
  const rt::Size size = imageSize(image);
  UIBtn2* button = create(title, fontSize, image, middleInsets(size), target, func);
  if (button) button->setPreferredSize(size);
  return button;
}

bool UIBtn2::onInit(const std::string& title, float fontSize, const std::string& image,
                    const rt::Rect& capInsets, CallbackDelegate* target, CallbackFunc func) {
  if (!initButton(title, fontSize, image, capInsets)) return false;
  m_pTarget = target;
  m_pFunc = func;
  return true;
}

void UIBtn2::callback(rt::Ref*, rt::ControlEvent) {
  m_bSelect = true;
  // The flag is already up here, so the receiver can read it; with no target or function the flag
  // is all that happens.
  InvokeCallback(m_pTarget, m_pFunc, this);
}
