#include "platform/JavaCalls.h"

#include <vector>

#include "base/Log.h"
#include "progression/SaveParam.h"

namespace {

CallbackDelegate* s_pCallbackTarget = nullptr;
CallbackFunc s_pCallbackFunc = nullptr;

// 1. find the method; 2. every text becomes a new Java string, in order; 3. the call with the
// strings and the ints in signature order; 4. every string and then the class let go.
template <class... Ints>
void callStatic(const char* classPath, const char* method, const char* signature,
                std::vector<const char*> texts, Ints... ints) {
  rt::JavaMethodInfo info;
  if (!rt::JavaBridge::getStaticMethodInfo(info, classPath, method, signature)) return;
  std::vector<rt::JavaString> strings;
  for (const char* text : texts) strings.push_back(info.env->newStringUTF(text));
  switch (strings.size()) {
    case 0: info.env->callStaticVoidMethod(info.classID, info.methodID, ints...); break;
    case 1: info.env->callStaticVoidMethod(info.classID, info.methodID, strings[0], ints...); break;
    default:
      info.env->callStaticVoidMethod(info.classID, info.methodID, strings[0], strings[1], ints...);
      break;
  }
  for (rt::JavaString string : strings) info.env->deleteLocalRef(string);
  info.env->deleteLocalRef(info.classID);
}

}  // namespace

void startWallJNI() { callStatic(JavaSide::kGameClass, "showWall", "()V", {}); }

void startInterJNI() { callStatic(JavaSide::kGameClass, "showInter", "()V", {}); }

void loginScoreJNI() { callStatic(JavaSide::kGameClass, "loginScore", "()V", {}); }

void openScoreJNI(const char* id) {
  callStatic(JavaSide::kGameClass, "openScore", "(Ljava/lang/String;)V", {id});
}

void postScoreJNI(const char* id, int score) {
  callStatic(JavaSide::kGameClass, "postScore", "(Ljava/lang/String;I)V", {id}, score);
}

void updateUserNameJNI(const char* name, CallbackDelegate* target, CallbackFunc method) {
  // Registered first, so the receiver is set even when the Java side has no such method.
  s_pCallbackTarget = target;
  s_pCallbackFunc = method;
  callStatic(JavaSide::kGameClass, "updateUserName", "(Ljava/lang/String;)V", {name});
}

void openTweetDialogJNI(const char* a, const char* b) {
  callStatic(JavaSide::kShareClass, "openTweetDialog", "(Ljava/lang/String;Ljava/lang/String;)V",
             {a, b});
}

CallbackDelegate* PendingCallbackTarget() { return s_pCallbackTarget; }

void ForgetCallbackTarget(const CallbackDelegate* target) {
  if (target && s_pCallbackTarget == target) {
    s_pCallbackTarget = nullptr;
    s_pCallbackFunc = nullptr;
  }
}

int Tweet_result(int value) { return value; }

extern "C" {

void Java_com_quillmoor_Tarvelle_Tarvelle_onMessageBoxResult(rt::JavaEnv*, rt::JavaRef,
                                                             int result) {
  LogLine("callback recieve! => %d", result);
  if (!s_pCallbackTarget) return;
  int value = result;
  InvokeCallback(s_pCallbackTarget, s_pCallbackFunc, &value);
}

void setHighScore(int score) {
  LogLine("set high score:%d", score);
  // The store reads a key this run has not cached from the file, so a best from an earlier
  // run is compared, not a 0.
  SaveParam* save = SaveParam::getInstance();
  if (save->get("rank") < score) {
    save->set("rank", score);
    save->save();
  }
}

int JNI_OnLoad(void*, void*) { return kJniVersion_1_4; }

}  // extern "C"
