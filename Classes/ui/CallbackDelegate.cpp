#include "ui/CallbackDelegate.h"

#include "platform/JavaCalls.h"

// A screen waiting for the Java side's answer may go before the answer comes.
CallbackDelegate::~CallbackDelegate() { ForgetCallbackTarget(this); }
