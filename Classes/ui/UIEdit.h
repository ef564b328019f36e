#pragma once
// UIEdit: the name-entry dialog, a message over a single-line edit box (8 characters at most)
// and "決定" ("Decide") with, when asked, "キャンセル" ("Cancel"). "Decide" with a name stores it
// as "EditName"; either button calls the owner back with the dialog and then closes and removes
// the dialog at once. "Decide" with an empty box does nothing: the dialog stays.
#include <string>
#include <vector>

#include "base/AArray.h"
#include "ui/CallbackDelegate.h"
#include "ui/UIBtn.h"
#include "ui/UIFrame.h"

namespace rt {
class EditBox;
class Label;
class RenderTexture;
}  // namespace rt

class UIEdit : public UIFrame2, public CallbackDelegate {
 public:
  static constexpr int kMaxNameLength = 8;

  static UIEdit* create(const std::string& image, const rt::Rect& capInsets,
                        CallbackDelegate* target, CallbackFunc func);
  bool init(const std::string& image, const rt::Rect& capInsets, CallbackDelegate* target,
            CallbackFunc func);

  // The message, the edit box and the buttons (texts in the reader's language), laid out and
  // opened.
  void createDialog(bool twoButtons, const std::string& buttonImage, const rt::Rect& capInsets,
                    float fontSize);
  rt::Label* createMessage(const std::string& text, float fontSize);
  UIBtn2* createButton(const std::string& title, float fontSize, const std::string& image,
                       const rt::Rect& capInsets);
  rt::EditBox* createEdit();
  // One button centred, or two side by side; the edit box goes above them.
  void resize(int buttonCount);
  // A press of one of this dialog's buttons (`button` is the UIBtn2).
  void selectCallback(void* button);

  CallbackDelegate* m_pTarget = nullptr;
  CallbackFunc m_pFunc = nullptr;
  AArray<UIBtn2*> m_buttons;
  rt::Label* m_pMessage = nullptr;
  rt::EditBox* m_pEditBox = nullptr;
  int m_nResult = -1;

 protected:
  void collectTouchTargets(std::vector<rt::Layer*>& targets) const override;

 private:
  rt::RenderTexture* m_pMessageStroke = nullptr;
};
