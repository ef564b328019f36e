#pragma once
// The way native code reaches the application's Java side: look up a static method by class
// path, name and type signature, turn texts into the bridge's strings, call, and release every
// local reference made on the way. On the phone a virtual machine answers; here a registry of
// our own does, filled with stand-ins for the classes the game calls (DesktopJavaSide), so the
// calling code keeps the same steps and the same contract:
//
//   JavaMethodInfo m;
//   if (JavaBridge::getStaticMethodInfo(m, "com/example/Game", "openScore",
//                                       "(Ljava/lang/String;)V")) {
//     JavaString id = m.env->newStringUTF("board");
//     m.env->callStaticVoidMethod(m.classID, m.methodID, id);
//     m.env->deleteLocalRef(id);
//     m.env->deleteLocalRef(m.classID);
//   }
//
// A lookup of an unknown class or method, or a known method under another signature, fails
// with a log line, as the virtual machine's would.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// Handles the bridge hands out: each is a local reference until deleted.
struct JavaRefData;
using JavaRef = JavaRefData*;
using JavaClass = JavaRef;
using JavaString = JavaRef;
struct JavaMethod;
using JavaMethodId = const JavaMethod*;

// One argument as a stand-in receives it.
struct JavaValue {
  enum class Kind { Int, Long, Double, Boolean, Text, Null };
  Kind kind = Kind::Null;
  int64_t integer = 0;
  double real = 0;
  std::string text;
};

class JavaEnv {
 public:
  // A new local reference to a string holding `utf8` (null gives a null reference).
  JavaString newStringUTF(const char* utf8);
  // The text of a string reference ("" for null or for a reference that is no string).
  std::string getStringUTF(JavaString string) const;
  void deleteLocalRef(JavaRef ref);
  // Calls a static void method with its arguments as the signature lists them: int for I, Z,
  // B, C and S; long long for J; double for F and D; a JavaRef for every object type.
  void callStaticVoidMethod(JavaClass cls, JavaMethodId method, ...);
  // Local references alive now: each created and not deleted is a leak in a loop.
  size_t localRefCount() const { return locals_.size(); }

 private:
  friend class JavaBridge;
  JavaRef makeRef(bool isClass, std::string value);
  bool isLive(JavaRef ref) const;
  std::vector<std::unique_ptr<JavaRefData>> locals_;
};

struct JavaMethodInfo {
  JavaEnv* env = nullptr;
  JavaClass classID = nullptr;
  JavaMethodId methodID = nullptr;
};

class JavaBridge {
 public:
  using StaticMethod = std::function<void(const std::vector<JavaValue>& arguments)>;

  static JavaEnv* getEnv();
  // Fills `info` (with a new local reference to the class) when the class has a static method
  // of that name and signature; otherwise logs why and returns false.
  static bool getStaticMethodInfo(JavaMethodInfo& info, const char* classPath,
                                  const char* methodName, const char* signature);
  static std::string jstringToString(JavaString string) { return getEnv()->getStringUTF(string); }

  // --- The registry ---------------------------------------------------------------------
  // Makes `method` the body of a static method. Returns false, with a log line, for a malformed
  // class path or signature (the body must return void).
  static bool registerStaticMethod(const std::string& classPath, const std::string& name,
                                   const std::string& signature, StaticMethod method);
  // Forgets every class (tests start from none).
  static void clearRegistry();
  // Whether `signature` is a well-formed method type, "(Ljava/lang/String;I)V" and the like;
  // fills the argument types ("I", "Ljava/lang/String;", "[I", ...) in order.
  static bool parseSignature(const std::string& signature, std::vector<std::string>* arguments,
                             std::string* returnType);
};

}  // namespace rt
