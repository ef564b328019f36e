/*
 * Two message dialogs that report which button was pressed as its index in m_buttons. The
 * create...Dialog methods add the message, then the buttons, then lay out and open; the layout
 * needs both message and buttons, so that order matters. A press goes from the button to
 * selectCallback, which looks the button up and stores its index in m_nResult. UIDialog stops
 * there and leaves the result to be read, while UIDialog2 also calls its target.
 */
#include "ui/UIDialog.h"

#include "runtime/audio/Audio.h"
#include "runtime/system/Device.h"

namespace {

// Compares addresses only, so a pointer that isn't one of the dialog's buttons gives -1 and is
// never dereferenced.
template <class Button>
int indexOf(AArray<Button*>& buttons, const void* button) {
  for (int i = 0; i < buttons.m_nNum; ++i)
    if (buttons[i] == button) return i;
  return -1;
}

// Keeps the order of creation, which the layout turns into places: the first button is the left
// one of a pair or the top one of a column.
template <class Button>
std::vector<UIBtnBase*> buttonsOf(AArray<Button*>& buttons) {
  std::vector<UIBtnBase*> list;
  for (int i = 0; i < buttons.m_nNum; ++i) list.push_back(buttons[i]);
  return list;
}

// Appends to `targets` and leaves what is already there.
template <class Button>
void collect(const AArray<Button*>& buttons, std::vector<rt::Layer*>& targets) {
  for (int i = 0; i < buttons.m_nNum; ++i) targets.push_back(buttons.m_pBuf[i]);
}

}  // namespace

// --- UIDialog -------------------------------------------------------------------------------

UIDialog* UIDialog::create(const std::string& image, const rt::Rect& capInsets) {
  return rt::createAutoreleased<UIDialog>(image, capInsets);
}

bool UIDialog::init(const std::string& image, const rt::Rect& capInsets) {
  if (!onInit(image, capInsets)) return false;
  setPosition(kDialogCentre);
  // The sound belongs to creation, not to open(), and isn't played when onInit fails.
  rt::Audio::getInstance()->playEffect("sound/dialog_open.mp3");
  return true;
}

// A second call changes the text of the same label; its font size is ignored, since the size is
// set only when the label is first made.
rt::Label* UIDialog::createMessage(const std::string& text, float fontSize) {
  return DialogLayout::message(this, m_pMessage, text, fontSize);
}

UIBtn* UIDialog::createButton(const std::string& title, float fontSize, const std::string& image,
                              const rt::Rect& capInsets) {
  // The dialog travels as the button's user data. It must not be null, or the button would skip
  // the callback, and onButton casts it back to the same type.
  UIBtn* button = UIBtn::create(title, fontSize, image, capInsets, this);
  if (!button) return nullptr;
  button->setCallback(&UIDialog::onButton);
  // The layout gives the positions of button centres.
  button->setAnchorPoint(rt::Vec2(0.5f, 0.5f));
  addChild(button);
  // The place in this list is the button's result. A button that could not be made isn't added, so
  // those after it move down by one.
  m_buttons.push(button);
  return button;
}

void UIDialog::onButton(void* dialog, UIBtn* button) {
  static_cast<UIDialog*>(dialog)->selectCallback(button);
}

void UIDialog::createOkDialog(const std::string& text, float fontSize, const std::string& image,
                              const rt::Rect& capInsets) {
  createMessage(text, fontSize);
  createButton("OK", fontSize, image, capInsets);
  resize(DialogLayout::kOneButton);
  open(true);
}

void UIDialog::createYesNoDialog(const std::string& text, float fontSize, const std::string& image,
                                 const rt::Rect& capInsets) {
  createMessage(text, fontSize);
  // First made, so yes is result 0 and no is 1.
  createButton("はい", fontSize, image, capInsets);
  createButton("いいえ", fontSize, image, capInsets);
  resize(DialogLayout::kSideBySide);
  open(true);
}

// `titles` must hold at least `count` strings; pressing the button of titles[i] gives result i,
// provided all buttons were made. Three buttons stand at heights 240, 160 and 80, top to bottom.
void UIDialog::createDialog(const std::string& text, const char* const* titles, int count,
                            float fontSize, const std::string& image, const rt::Rect& capInsets) {
  createMessage(text, fontSize);
  for (int i = 0; i < count; ++i) createButton(titles[i], fontSize, image, capInsets);
  resize(DialogLayout::kColumn);
  open(true);
}

// For a pair whose wider button is 160, the layout takes 2 x 160 = 320, raises it to 350 and makes
// the dialog 450 wide, with button centres at 135 and 315.
void UIDialog::resize(int mode) {
  DialogLayout::resize(this, m_pMessage, m_pMessageStroke, buttonsOf(m_buttons),
                       DialogLayout::Mode(mode), nullptr);
}

void UIDialog::selectCallback(UIBtn* button) {
  const int index = indexOf(m_buttons, button);
  // An unknown button leaves the earlier result alone; a further press overwrites it.
  if (index >= 0) m_nResult = index;
}

void UIDialog::collectTouchTargets(std::vector<rt::Layer*>& targets) const {
  collect(m_buttons, targets);
}

// --- UIDialog2 ------------------------------------------------------------------------------

UIDialog2* UIDialog2::create(CallbackDelegate* target, CallbackFunc func, const std::string& image,
                             const rt::Rect& capInsets) {
  return rt::createAutoreleased<UIDialog2>(target, func, image, capInsets);
}

bool UIDialog2::init(CallbackDelegate* target, CallbackFunc func, const std::string& image,
                     const rt::Rect& capInsets) {
  if (!onInit(image, capInsets)) return false;
  m_pTarget = target;
  m_pFunc = func;
  setPosition(kDialogCentre);
  rt::Audio::getInstance()->playEffect("dialog_open.mp3");
  return true;
}

rt::Label* UIDialog2::createMessage(const std::string& text, float fontSize) {
  return DialogLayout::message(this, m_pMessage, text, fontSize);
}

UIBtn2* UIDialog2::createButton(const std::string& title, float fontSize, const std::string& image,
                                const rt::Rect& capInsets) {
  // The dialog is itself the buttons' receiver: a press comes to its selectCallback first, and the
  // dialog's own target hears of it from there.
  UIBtn2* button = UIBtn2::create(title, fontSize, image, capInsets, this,
                                  callbackOf(&UIDialog2::selectCallback));
  if (!button) return nullptr;
  button->setAnchorPoint(rt::Vec2(0.5f, 0.5f));
  addChild(button);
  m_buttons.push(button);
  return button;
}

void UIDialog2::createOkDialog(const std::string& text, float fontSize, const std::string& image,
                               const rt::Rect& capInsets) {
  createMessage(text, fontSize);
  createButton("OK", fontSize, image, capInsets);
  resize(DialogLayout::kOneButton);
  open(true);
}

void UIDialog2::createYesNoDialog(const std::string& text, float fontSize, const std::string& image,
                                  const rt::Rect& capInsets) {
  // Only the titles depend on the device language; the order, and so the results 0 for yes and 1
  // for no, is the same in both.
  const bool japanese = rt::getDeviceLanguage() == rt::Language::Japanese;
  createMessage(text, fontSize);
  createButton(japanese ? "はい" : "YES", fontSize, image, capInsets);
  createButton(japanese ? "いいえ" : "NO", fontSize, image, capInsets);
  resize(DialogLayout::kSideBySide);
  open(true);
}

void UIDialog2::createDialog(const std::string& text, const char* const* titles, int count,
                             float fontSize, const std::string& image, const rt::Rect& capInsets) {
  createMessage(text, fontSize);
  for (int i = 0; i < count; ++i) createButton(titles[i], fontSize, image, capInsets);
  resize(DialogLayout::kColumn);
  open(true);
}

void UIDialog2::resize(int mode) {
  DialogLayout::resize(this, m_pMessage, m_pMessageStroke, buttonsOf(m_buttons),
                       DialogLayout::Mode(mode), nullptr);
}

// `button` is the pressed UIBtn2, passed untyped by its callback. A pointer not in the list ends
// here, without calling the target.
void UIDialog2::selectCallback(void* button) {
  const int index = indexOf(m_buttons, button);
  if (index < 0) return;
  // Stored before the call, so the target can read the answer from the dialog it is handed. That
  // argument is a UIDialog2 pointer made untyped, and the receiver must cast it back to that type.
  m_nResult = index;
  InvokeCallback(m_pTarget, m_pFunc, this);
}

void UIDialog2::collectTouchTargets(std::vector<rt::Layer*>& targets) const {
  collect(m_buttons, targets);
}
