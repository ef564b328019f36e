#include "ui/DialogLayout.h"

#include <algorithm>

#include "runtime/render/Label.h"
#include "runtime/render/RenderTexture.h"
#include "ui/Text.h"
#include "ui/UIBtn.h"
#include "ui/UIFrame.h"

rt::Label* DialogLayout::message(UIFrame* frame, rt::Label*& label, const std::string& text,
                                 float fontSize) {
  if (!label) {
    label = rt::Label::createWithTTF("", Text::kFont, fontSize);
    if (!label) return nullptr;
    label->setTextColor(rt::Color4B(255, 255, 255, 255));
    label->setHorizontalAlignment(rt::TextHAlignment::CENTER);
    frame->addChild(label);
  }
  label->setString(text);
  label->setAnchorPoint(rt::Vec2(0.5f, 1.0f));
  return label;
}

void DialogLayout::resize(UIFrame* frame, rt::Label* message, rt::RenderTexture*& messageStroke,
                          const std::vector<UIBtnBase*>& buttons, Mode mode, rt::Node* editBox) {
  const int count = int(buttons.size());
  if (!message || count == 0) return;
  // 1, 2. Every button as wide as the widest; two side by side need twice that.
  float b = 0;
  for (int i = 0; i < count; ++i) b = std::max(b, buttons[i]->getPreferredSize().width);
  for (int i = 0; i < count; ++i)
    buttons[i]->setPreferredSize(rt::Size(b, buttons[i]->getPreferredSize().height));
  if (mode == kSideBySide) b *= 2;
  // 3, 4. The dialog's width: 100 more than the buttons, from 450 up to at most 590.
  const int w = b < 350 ? 350 : int(b);
  const int d = w < 490 ? w + 100 : 590;
  // 5, 6. The message wraps at the dialog's width; the height fits message and buttons, and a
  // short dialog is at least half as high as it is wide.
  message->setDimensions(float(d), 0);
  const float lh = message->getContentSize().height;
  const float half = float(d) * 0.5f;
  const float firstHeight = buttons[0]->getPreferredSize().height;
  int h = int(std::max(half, lh + 50 + firstHeight));
  // 7. A column stacks the buttons under the message.
  if (mode == kColumn) h = int(lh + 30 + (firstHeight + 20) * float(count));
  // 8.
  frame->setSize(float(d), float(h));
  message->setPosition(float(d / 2), float(h - 20));
  // 9.
  if (mode == kOneButton) {
    buttons[0]->setPosition(half, 50);
  } else if (mode == kSideBySide) {
    const float bw = buttons[0]->getPreferredSize().width;
    buttons[0]->setPosition(half - bw * 0.5f - 10, 50);
    if (count > 1)
      buttons[1]->setPosition(half + buttons[1]->getPreferredSize().width * 0.5f + 10, 50);
  } else {
    for (int i = 0; i < count; ++i) buttons[i]->setPosition(half, float((count - i) * 80));
  }
  if (editBox) editBox->setPosition(float(d / 2), 130);
  // 10. Outlines, the message's behind it.
  message->setLocalZOrder(message->getLocalZOrder() + 10);
  // The frame owns the outline as a child; the pointer names it for the next layout.
  if (messageStroke) messageStroke->removeFromParent();
  messageStroke = Text::createStroke(message, 4, rt::Color3B::BLACK, 255);
  if (messageStroke) frame->addChild(messageStroke, message->getLocalZOrder() - 1);
  for (int i = 0; i < count; ++i) buttons[i]->createStroke(4, rt::Color3B::BLACK);
}
