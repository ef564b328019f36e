#pragma once
// The receiver of typed text: the one widget that has keyboard focus (an edit box being
// edited). The director starts SDL's text input only while a receiver is set, so an input
// method never pops up over a screen that takes no text.
#include <string>

#include <SDL.h>

namespace rt {

class TextInputReceiver {
 public:
  virtual ~TextInputReceiver() = default;
  // Committed text, UTF-8 (one key, or a whole word from an input method).
  virtual void onTextInput(const std::string& text) = 0;
  // The input method's composition in progress (empty when it ends); `cursor` in code points.
  virtual void onTextEditing(const std::string& /*composition*/, int /*cursor*/) {}
  // Keys that edit rather than type: Backspace, Return, Escape and the like.
  virtual void onTextKey(SDL_Keycode /*key*/) {}
  // Another receiver took the keyboard, or the director stopped text input.
  virtual void onTextInputStopped() {}
};

// Takes mouse-wheel turns over the widget under the pointer (a scrolling list).
class WheelHandler {
 public:
  virtual ~WheelHandler() = default;
  // `at` in design coordinates; `amount` positive when the wheel turns away from the user
  // (SDL's sense, flipped for "natural" scrolling). Answer true to take the turn.
  virtual bool onMouseWheel(float amount, float x, float y) = 0;
};

}  // namespace rt
