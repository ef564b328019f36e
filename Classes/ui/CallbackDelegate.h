#pragma once
// The empty base of every object that takes member-function callbacks from the UI kit and the
// bridge (a dialog's button press, the name entry, the Java side's message-box answer). A
// callback is the pair (object, member function); the argument is untyped because each caller
// passes its own thing (a dialog, a button, a pointer to an int result).

class CallbackDelegate {
 public:
  // Forgets this object wherever an answer still waits for it (the Java side's message box).
  virtual ~CallbackDelegate();
};

using CallbackFunc = void (CallbackDelegate::*)(void*);

// Turns a screen's own `void Screen::f(void*)` into the callback type. Screens derive from
// CallbackDelegate without virtual inheritance, so the cast is exact.
template <class Receiver>
CallbackFunc callbackOf(void (Receiver::*func)(void*)) {
  return static_cast<CallbackFunc>(func);
}

// Calls `func` on `target` with `argument`; nothing when either is null.
//
// NOTE: the receivers (screens, dialogs) have CallbackDelegate as their second base, so the
// call moves `this` from the CallbackDelegate part to the start of the receiver. That is the
// ordinary meaning of such a member pointer, but the undefined-behaviour checker's type test
// looks for a CallbackDelegate at the moved address and reports it; the test is switched off
// for this one call only.
__attribute__((no_sanitize("vptr"))) inline void InvokeCallback(CallbackDelegate* target,
                                                                CallbackFunc func, void* argument) {
  if (target && func) (target->*func)(argument);
}
