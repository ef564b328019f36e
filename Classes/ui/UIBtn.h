#pragma once
// UIBtn and UIBtn2: the game's image buttons with a text title. A press (release inside) raises
// a flag that screens poll once per frame, and calls the owner back: a plain function with user
// data for UIBtn, a CallbackDelegate member function for UIBtn2. Several presses between two
// polls count as one.
#include <string>

#include "runtime/widgets/ControlButton.h"
#include "ui/CallbackDelegate.h"

namespace rt {
class Label;
class RenderTexture;
}  // namespace rt

// What both buttons share: the nine-slice picture, the white title, the flag and the outline.
class UIBtnBase : public rt::ControlButton {
 public:
  static constexpr const char* kFont = "rounded-mplus-1c-bold.ttf";

  // The flag; `clear` lowers it after reading.
  bool isSelect(bool clear);
  // A black (or any) outline round the title, behind it.
  void createStroke(int size, const rt::Color3B& color);

  bool m_bSelect = false;
  rt::Label* m_pTitle = nullptr;

 protected:
  // The button over the whole of `image` with `capInsets`, sized to the title plus (60, 30),
  // firing onPress on release inside. False when the picture or the font is missing.
  bool initButton(const std::string& title, float fontSize, const std::string& image,
                  const rt::Rect& capInsets);
  virtual void onPress() = 0;
  void needsLayout() override;
  // The pixel size of a picture (0, 0 when it cannot be loaded).
  static rt::Size imageSize(const std::string& image);
  // Cap insets of the short create forms: the middle pixel stretches.
  static rt::Rect middleInsets(const rt::Size& image);

  rt::RenderTexture* m_pStroke = nullptr;
};

class UIBtn : public UIBtnBase {
 public:
  using Callback = void (*)(void* userData, UIBtn* button);

  static UIBtn* create(const std::string& title, float fontSize, const std::string& image,
                       const rt::Rect& capInsets, void* userData);
  // Cap insets from the middle of the picture; the button keeps the picture's own size.
  static UIBtn* create(const std::string& title, float fontSize, const std::string& image,
                       void* userData);
  bool onInit(const std::string& title, float fontSize, const std::string& image,
              const rt::Rect& capInsets, void* userData);

  void setCallback(Callback callback) { m_pCallback = callback; }
  // The press handler: raises the flag, then calls back when there is user data.
  void callback(rt::Ref* sender, rt::ControlEvent event);

  void* m_pUserData = nullptr;
  Callback m_pCallback = nullptr;

 protected:
  void onPress() override { callback(this, rt::ControlEvent::TouchUpInside); }
};

class UIBtn2 : public UIBtnBase {
 public:
  static UIBtn2* create(const std::string& title, float fontSize, const std::string& image,
                        const rt::Rect& capInsets, CallbackDelegate* target, CallbackFunc func);
  static UIBtn2* create(const std::string& title, float fontSize, const std::string& image,
                        CallbackDelegate* target, CallbackFunc func);
  bool onInit(const std::string& title, float fontSize, const std::string& image,
              const rt::Rect& capInsets, CallbackDelegate* target, CallbackFunc func);

  // The press handler: raises the flag, then calls m_pFunc on m_pTarget with this button.
  void callback(rt::Ref* sender, rt::ControlEvent event);

  CallbackDelegate* m_pTarget = nullptr;
  CallbackFunc m_pFunc = nullptr;

 protected:
  void onPress() override { callback(this, rt::ControlEvent::TouchUpInside); }
};
