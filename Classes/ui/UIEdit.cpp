/*
 * Builds a dialog that asks for a name, and turns a press of its buttons into a stored name and a
 * call to the owner. createDialog adds the message, the edit box and the buttons, then lays them
 * out and opens the frame. Presses come back through selectCallback, where a button's place in
 * m_buttons decides what the press means, so the order of creation matters.
 */
#include "ui/UIEdit.h"

#include "progression/SaveParam.h"
#include "runtime/render/Scale9Sprite.h"
#include "runtime/system/Device.h"
#include "runtime/widgets/EditBox.h"
#include "ui/DialogLayout.h"

UIEdit* UIEdit::create(const std::string& image, const rt::Rect& capInsets,
                       CallbackDelegate* target, CallbackFunc func) {
  return rt::createAutoreleased<UIEdit>(image, capInsets, target, func);
}

bool UIEdit::init(const std::string& image, const rt::Rect& capInsets, CallbackDelegate* target,
                  CallbackFunc func) {
  if (!onInit(image, capInsets)) return false;
  m_pTarget = target;
  m_pFunc = func;
  setPosition(kDialogCentre);
  return true;
}

void UIEdit::createDialog(bool twoButtons, const std::string& buttonImage,
                          const rt::Rect& capInsets, float fontSize) {
  const bool japanese = rt::getDeviceLanguage() == rt::Language::Japanese;
  createMessage(japanese ? "名前を入力してください(8文字)\n(後から[ランキング→設定]で変更可)"
                         : "What your name?",
                fontSize);
  createEdit();
  // Has to be the first button made: selectCallback takes index 0 as the one that stores the name.
  createButton(japanese ? "決定" : "Decide", fontSize, buttonImage, capInsets);
  if (twoButtons)
    createButton(japanese ? "キャンセル" : "Cancel", fontSize, buttonImage, capInsets);
  resize(m_buttons.m_nNum);
  open(true);
}

rt::Label* UIEdit::createMessage(const std::string& text, float fontSize) {
  return DialogLayout::message(this, m_pMessage, text, fontSize);
}

UIBtn2* UIEdit::createButton(const std::string& title, float fontSize, const std::string& image,
                             const rt::Rect& capInsets) {
  UIBtn2* button =
      UIBtn2::create(title, fontSize, image, capInsets, this, callbackOf(&UIEdit::selectCallback));
  // A button that could not be made is not pushed, so m_buttons holds no null for the layout or
  // the touch targets to trip over.
  if (!button) return nullptr;
  button->setAnchorPoint(rt::Vec2(0.5f, 0.5f));
  addChild(button);
  m_buttons.push(button);
  return button;
}

rt::EditBox* UIEdit::createEdit() {
  // A dialog has one box; a second call hands back the first.
  if (m_pEditBox) return m_pEditBox;
  rt::Scale9Sprite* background = rt::Scale9Sprite::create("edit_box.png");
  m_pEditBox = rt::EditBox::create(rt::Size(350, 64), background);
  if (!m_pEditBox) return nullptr;
  m_pEditBox->setPosition(220, 130);
  m_pEditBox->setFontColor(rt::Color3B::WHITE);
  m_pEditBox->setMaxLength(kMaxNameLength);
  m_pEditBox->setReturnType(rt::EditBox::ReturnType::Done);
  addChild(m_pEditBox);
  return m_pEditBox;
}

// The count only picks the layout: 1 gives kOneButton, 2 or more kSideBySide. The buttons passed
// on are those in m_buttons, whatever the count says.
void UIEdit::resize(int buttonCount) {
  std::vector<UIBtnBase*> buttons;
  for (int i = 0; i < m_buttons.m_nNum; ++i) buttons.push_back(m_buttons[i]);
  DialogLayout::resize(this, m_pMessage, m_pMessageStroke, buttons,
                       buttonCount >= 2 ? DialogLayout::kSideBySide : DialogLayout::kOneButton,
                       m_pEditBox);
}

void UIEdit::selectCallback(void* button) {
  int index = -1;
  for (int i = 0; i < m_buttons.m_nNum; ++i)
    if (m_buttons[i] == button) index = i;
  // A pointer that is not in m_buttons is ignored.
  if (index < 0) return;
  if (index == 0) {
    const std::string name = m_pEditBox ? m_pEditBox->getText() : std::string();
    if (name.empty()) return;  // no name yet: the dialog stays
    SaveParam* save = SaveParam::getInstance();
    save->loadString("EditName");
    save->set("EditName", name);
    save->save();
    // Set only once a name is stored. A press of the second button leaves -1, which is how the
    // owner's callback can tell the two apart.
    m_nResult = 0;
  }
  // The owner may drop its last reference to the dialog in its callback, and closing takes it
  // off its parent: it lives until this press is done.
  retain();
  // Runs before the close, so the owner finds the result and the saved name already in place.
  InvokeCallback(m_pTarget, m_pFunc, this);
  close(false, true);
  release();
}

void UIEdit::collectTouchTargets(std::vector<rt::Layer*>& targets) const {
  // The box first: a tap anywhere else also ends typing.
  if (m_pEditBox) targets.push_back(m_pEditBox);
  for (int i = 0; i < m_buttons.m_nNum; ++i) targets.push_back(m_buttons.m_pBuf[i]);
}
