/*
 * Passes the screens' requests on to the JNI wrappers, lending each std::string as a C string for
 * the length of the call.
 */
#include "platform/NativeCode.h"

#include "platform/JavaCalls.h"

void NativeCodeAd::startInter() { startInterJNI(); }
void NativeCodeAd::startWall() {}

namespace ASystem {

void NativeCodeLauncher::loginGameCenter() { loginScoreJNI(); }
void NativeCodeLauncher::openRanking(const std::string& id) { openScoreJNI(id.c_str()); }
void NativeCodeLauncher::postHighScore(const std::string& id, int score) {
  postScoreJNI(id.c_str(), score);
}
// The name is copied into a Java string during the call, but `target` stays registered afterwards,
// so one that dies early must go through ForgetCallbackTarget.
void NativeCodeLauncher::updateUserName(const std::string& name, CallbackDelegate* target,
                                        CallbackFunc method) {
  updateUserNameJNI(name.c_str(), target, method);
}
void NativeCodeLauncher::openAchievement() {}
void NativeCodeLauncher::postAchievement(const std::string&, int) {}

void Tweet::openDialog(const std::string& a, const std::string& b) {
  openTweetDialogJNI(a.c_str(), b.c_str());
}

}  // namespace ASystem
