#pragma once
// The empty base of every object that takes member-function callbacks from the UI kit and the
// bridge (a dialog's button press, the name entry, the Java side's message-box answer). A
// callback is the pair (object, member function); the argument is untyped because each caller
// passes its own thing (a dialog, a button, a pointer to an int result).

class CallbackDelegate {
 public:
  virtual ~CallbackDelegate() = default;
};

using CallbackFunc = void (CallbackDelegate::*)(void*);

// Turns a screen's own `void Screen::f(void*)` into the callback type. Screens derive from
// CallbackDelegate without virtual inheritance, so the cast is exact.
template <class Receiver>
CallbackFunc callbackOf(void (Receiver::*func)(void*)) {
  return static_cast<CallbackFunc>(func);
}
