#pragma once
// The calls from native code to the application's Java side, and the entry points through
// which the Java side answers. Every outgoing call is a static void Java method found by class
// path, name and signature; none waits for a result. A class or method the Java side lacks
// makes the call do nothing (the bridge logs the failed lookup).
//
// The ranking-name check answers later through the message-box result: the receiver given to
// updateUserNameJNI is called with a pointer to the int result (1 accepted, -1 refused). Only
// the last receiver registered is called, and a receiver that is destroyed before the answer
// comes is forgotten, so a late answer never reaches freed memory.
#include "runtime/java/JavaBridge.h"
#include "ui/CallbackDelegate.h"

namespace JavaSide {
inline constexpr const char* kGameClass = "com/quillmoor/Vellanor/Vellanor";
inline constexpr const char* kShareClass = "com/quillmoor/Tarvelle/Tarvelle";
}  // namespace JavaSide

void startWallJNI();
void startInterJNI();
void loginScoreJNI();
void openScoreJNI(const char* id);
void postScoreJNI(const char* id, int score);
// Registers (target, method) as the receiver of the answer, then asks the Java side.
void updateUserNameJNI(const char* name, CallbackDelegate* target, CallbackFunc method);
void openTweetDialogJNI(const char* a, const char* b);

// The pending receiver of the message-box result (null until the first updateUserNameJNI).
CallbackDelegate* PendingCallbackTarget();
// A receiver being destroyed is no longer pending.
void ForgetCallbackTarget(const CallbackDelegate* target);

// The share dialog's result: the value itself.
int Tweet_result(int value);

extern "C" {
// The Java side's answer to a message box (the ranking-name check).
void Java_com_quillmoor_Tarvelle_Tarvelle_onMessageBoxResult(rt::JavaEnv* env, rt::JavaRef thiz,
                                                             int result);
// A new score from the leaderboard: kept as "rank" when it beats the best so far.
void setHighScore(int score);
// The library's load entry. The runtime's bridge reaches its Java side in-process, so there is
// no virtual machine to keep; the answer is the interface version the Java side expects.
int JNI_OnLoad(void* vm, void* reserved);
}

inline constexpr int kJniVersion_1_4 = 0x00010004;
