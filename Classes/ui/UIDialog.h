#pragma once
// UIDialog and UIDialog2: message dialogs with one button, two side by side, or a column of
// them, laid out round their message. Screens add one to the scene and poll m_nResult (the
// index of the pressed button, -1 until then); the twin also calls its owner back on a press.
// A dialog never closes itself: its owner closes it and removes it once m_nAnim is back to 0.
#include <string>
#include <vector>

#include "base/AArray.h"
#include "ui/CallbackDelegate.h"
#include "ui/DialogLayout.h"
#include "ui/UIBtn.h"
#include "ui/UIFrame.h"

namespace rt {
class Label;
class RenderTexture;
}  // namespace rt

class UIDialog : public UIFrame {
 public:
  static UIDialog* create(const std::string& image, const rt::Rect& capInsets);
  bool init(const std::string& image, const rt::Rect& capInsets);

  rt::Label* createMessage(const std::string& text, float fontSize);
  UIBtn* createButton(const std::string& title, float fontSize, const std::string& image,
                      const rt::Rect& capInsets);
  void createOkDialog(const std::string& text, float fontSize, const std::string& image,
                      const rt::Rect& capInsets);
  void createYesNoDialog(const std::string& text, float fontSize, const std::string& image,
                         const rt::Rect& capInsets);
  void createDialog(const std::string& text, const char* const* titles, int count, float fontSize,
                    const std::string& image, const rt::Rect& capInsets);
  // 0 one centred button, 1 two side by side, 2 a column.
  void resize(int mode);
  void selectCallback(UIBtn* button);

  AArray<UIBtn*> m_buttons;
  rt::Label* m_pMessage = nullptr;
  int m_nResult = -1;

 protected:
  void collectTouchTargets(std::vector<rt::Layer*>& targets) const override;

 private:
  static void onButton(void* dialog, UIBtn* button);
  rt::RenderTexture* m_pMessageStroke = nullptr;
};

class UIDialog2 : public UIFrame2, public CallbackDelegate {
 public:
  static UIDialog2* create(CallbackDelegate* target, CallbackFunc func, const std::string& image,
                           const rt::Rect& capInsets);
  bool init(CallbackDelegate* target, CallbackFunc func, const std::string& image,
            const rt::Rect& capInsets);

  rt::Label* createMessage(const std::string& text, float fontSize);
  UIBtn2* createButton(const std::string& title, float fontSize, const std::string& image,
                       const rt::Rect& capInsets);
  void createOkDialog(const std::string& text, float fontSize, const std::string& image,
                      const rt::Rect& capInsets);
  // "はい" / "いいえ" for a Japanese reader, "YES" / "NO" for everyone else.
  void createYesNoDialog(const std::string& text, float fontSize, const std::string& image,
                         const rt::Rect& capInsets);
  void createDialog(const std::string& text, const char* const* titles, int count, float fontSize,
                    const std::string& image, const rt::Rect& capInsets);
  void resize(int mode);
  // A press of one of this dialog's buttons (`button` is the UIBtn2).
  void selectCallback(void* button);

  CallbackDelegate* m_pTarget = nullptr;
  CallbackFunc m_pFunc = nullptr;
  AArray<UIBtn2*> m_buttons;
  rt::Label* m_pMessage = nullptr;
  int m_nResult = -1;

 protected:
  void collectTouchTargets(std::vector<rt::Layer*>& targets) const override;

 private:
  rt::RenderTexture* m_pMessageStroke = nullptr;
};
