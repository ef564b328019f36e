// The Java bridge's registry and the desktop stand-ins, called the way the game's bridge code
// calls them: look up, convert texts, call, release every local reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "runtime/core/RuntimeFixture.h"
#include "runtime/core/Scheduler.h"
#include "runtime/java/DesktopJavaSide.h"
#include "runtime/java/JavaBridge.h"

namespace rt::testing {
namespace {

class JavaBridgeTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    JavaBridge::clearRegistry();
    DesktopJavaSide::install();
    DesktopJavaSide::setResultSink([this](int r) { results.push_back(r); });
    SetLogHook([this](const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    SetLogHook(nullptr);
    // The sink captures this fixture, so it is taken away before the frames below run. An answer
    // still waiting is then dropped instead of being pushed into results.
    DesktopJavaSide::setResultSink(nullptr);
    frames(2);  // nothing left waiting for a later test
    JavaBridge::clearRegistry();
    RuntimeTest::TearDown();
  }
  // One outgoing call with text arguments, in the bridge code's own steps.
  static bool call(const char* cls, const char* method, const char* signature,
                   const std::vector<std::string>& texts, int number = 0) {
    JavaMethodInfo m;
    if (!JavaBridge::getStaticMethodInfo(m, cls, method, signature)) return false;
    std::vector<JavaString> strings;
    // Each text becomes a local reference of its own, which must be given back after the call.
    for (const std::string& t : texts) strings.push_back(m.env->newStringUTF(t.c_str()));
    // The number of texts picks the argument list: two go alone, one goes with the number, none
    // goes bare. openScore takes only a text, so its signature has no place for the number passed
    // along.
    if (strings.size() == 2) {
      m.env->callStaticVoidMethod(m.classID, m.methodID, strings[0], strings[1]);
    } else if (strings.size() == 1) {
      m.env->callStaticVoidMethod(m.classID, m.methodID, strings[0], number);
    } else {
      m.env->callStaticVoidMethod(m.classID, m.methodID);
    }
    for (JavaString s : strings) m.env->deleteLocalRef(s);
    // The lookup hands out the class as a local reference, so it has to be released as well. A
    // failed lookup returns early, before there is anything to give back.
    m.env->deleteLocalRef(m.classID);
    return true;
  }
  bool logged(const std::string& part) const {
    for (const std::string& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<int> results;
  std::vector<std::string> log;
};

// Class paths are written with slashes; the table below shows that the dotted form is not found.
constexpr const char* kGame = "com/quillmoor/Vellanor/Vellanor";
constexpr const char* kShare = "com/quillmoor/Tarvelle/Tarvelle";

TEST_F(JavaBridgeTest, TheGamesMethodsAreFoundByPathNameAndSignatureAndNothingElseIs) {
  struct Case {
    const char* cls;
    const char* name;
    const char* signature;
    bool found;
  };
  const Case cases[] = {
      {kGame, "showWall", "()V", true},
      {kGame, "showInter", "()V", true},
      {kGame, "loginScore", "()V", true},
      {kGame, "openScore", "(Ljava/lang/String;)V", true},
      {kGame, "postScore", "(Ljava/lang/String;I)V", true},
      {kGame, "updateUserName", "(Ljava/lang/String;)V", true},
      {kShare, "openTweetDialog", "(Ljava/lang/String;Ljava/lang/String;)V", true},
      // A wrong signature, a method of the other class, an unknown class, a dotted path.
      {kGame, "postScore", "(Ljava/lang/String;J)V", false},
      {kGame, "showInter", "(I)V", false},
      {kGame, "openTweetDialog", "(Ljava/lang/String;Ljava/lang/String;)V", false},
      {"com/quillmoor/Vellanor/Other", "showInter", "()V", false},
      {"com.quillmoor.Vellanor.Vellanor", "showInter", "()V", false},
  };
  JavaEnv* env = JavaBridge::getEnv();
  for (const Case& c : cases) {
    // Cleared for each case, so that a line found after a failed lookup belongs to that lookup and
    // not to an earlier one.
    log.clear();
    JavaMethodInfo m;
    bool found = JavaBridge::getStaticMethodInfo(m, c.cls, c.name, c.signature);
    EXPECT_EQ(found, c.found) << c.cls << " " << c.name << c.signature;
    if (found) {
      EXPECT_NE(m.methodID, nullptr);
      env->deleteLocalRef(m.classID);
    } else {
      // A null class tells the caller that there is no reference to release.
      EXPECT_EQ(m.classID, nullptr);
      EXPECT_FALSE(log.empty()) << "a failed lookup says why";
    }
  }
  // Seven lookups succeed and release their class; the five that fail must leave no reference
  // behind either.
  EXPECT_EQ(env->localRefCount(), 0u);
}

TEST_F(JavaBridgeTest, TextsAndNumbersArriveAsSentAndEveryLocalReferenceIsReleased) {
  std::vector<JavaValue> seen;
  // Takes one argument of each kind, seven in all: text, int, long (J), boolean (Z), double (D),
  // int array ([I) and a plain object.
  ASSERT_TRUE(JavaBridge::registerStaticMethod("org/example/Probe", "take",
                                               "(Ljava/lang/String;IJZD[ILjava/lang/Object;)V",
                                               [&](const std::vector<JavaValue>& a) { seen = a; }));
  JavaMethodInfo m;
  ASSERT_TRUE(JavaBridge::getStaticMethodInfo(m, "org/example/Probe", "take",
                                              "(Ljava/lang/String;IJZD[ILjava/lang/Object;)V"));
  JavaString name = m.env->newStringUTF("永世名人");
  EXPECT_EQ(JavaBridge::jstringToString(name), "永世名人");
  // 1LL << 40 does not fit in 32 bits, so it shows that a J argument is carried at full width.
  m.env->callStaticVoidMethod(m.classID, m.methodID, name, -7, 1LL << 40, 1, 2.5, nullptr, nullptr);
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen[0].kind, JavaValue::Kind::Text);
  EXPECT_EQ(seen[0].text, "永世名人");
  EXPECT_EQ(seen[1].integer, -7);
  EXPECT_EQ(seen[2].integer, 1LL << 40);
  EXPECT_EQ(seen[3].kind, JavaValue::Kind::Boolean);
  EXPECT_EQ(seen[4].real, 2.5);
  EXPECT_EQ(seen[5].kind, JavaValue::Kind::Null);
  // The two are the name and the class; passing values and nulls to the call adds none.
  EXPECT_EQ(m.env->localRefCount(), 2u);
  m.env->deleteLocalRef(name);
  m.env->deleteLocalRef(m.classID);
  EXPECT_EQ(m.env->localRefCount(), 0u);
  // A deleted reference is no string any more, and a call through a deleted class is dropped.
  EXPECT_EQ(JavaBridge::jstringToString(name), "");
  // Emptied first, because the values of the earlier call would otherwise look like a call that
  // went through.
  seen.clear();
  m.env->callStaticVoidMethod(m.classID, m.methodID, nullptr, 0, 0LL, 0, 0.0, nullptr, nullptr);
  EXPECT_TRUE(seen.empty());

  // The stand-ins of the bridge write what the phone would show.
  EXPECT_TRUE(call(kGame, "showInter", "()V", {}));
  EXPECT_TRUE(call(kGame, "openScore", "(Ljava/lang/String;)V", {"com_quillmoor_Vellanor"}));
  EXPECT_TRUE(call(kGame, "postScore", "(Ljava/lang/String;I)V", {"com_quillmoor_Vellanor"}, 12));
  EXPECT_TRUE(call(kShare, "openTweetDialog", "(Ljava/lang/String;Ljava/lang/String;)V",
                   {"勝ちました", "#syougi"}));
  EXPECT_TRUE(logged("showInter: an interstitial advert would show"));
  EXPECT_TRUE(logged("openScore: leaderboard \"com_quillmoor_Vellanor\""));
  EXPECT_TRUE(logged("postScore: 12 to leaderboard \"com_quillmoor_Vellanor\""));
  EXPECT_TRUE(logged("\"勝ちました\" \"#syougi\""));
  EXPECT_EQ(JavaBridge::getEnv()->localRefCount(), 0u);
}

TEST_F(JavaBridgeTest, ARankingNameIsAnsweredOnTheNextFrameThroughTheApplicationsSink) {
  frames(1);
  EXPECT_TRUE(call(kGame, "updateUserName", "(Ljava/lang/String;)V", {"羽生善治"}));
  EXPECT_TRUE(results.empty()) << "no answer inside the call";
  EXPECT_EQ(DesktopJavaSide::pendingResults(), 1u);
  frames(1);
  EXPECT_EQ(results, std::vector<int>{1});
  // An empty name is refused; two calls in one frame are answered in order.
  EXPECT_TRUE(call(kGame, "updateUserName", "(Ljava/lang/String;)V", {""}));
  EXPECT_TRUE(call(kGame, "updateUserName", "(Ljava/lang/String;)V", {"名人"}));
  frames(1);
  // The empty name gives -1 and the other names give 1, so the middle entry shows that the order
  // was kept.
  EXPECT_EQ(results, (std::vector<int>{1, -1, 1}));
  // Asked from inside a frame (a scene's update) while another answer is due in that same
  // frame: only the earlier one comes in it.
  EXPECT_TRUE(call(kGame, "updateUserName", "(Ljava/lang/String;)V", {"先"}));
  // Runs in the next frame only. If it repeated, each frame would ask again and the pending count
  // at the end would not be zero.
  director().getScheduler().schedule(
      [](float) { call(kGame, "updateUserName", "(Ljava/lang/String;)V", {""}); }, nullptr, 0, 0, 0,
      false, "asks during the frame");
  frames(1);
  // The answer to the name asked before the frame has come. The refusal asked for during the frame
  // is still waiting, and the frame after it brings the -1.
  EXPECT_EQ(results, (std::vector<int>{1, -1, 1, 1}));
  frames(1);
  EXPECT_EQ(results, (std::vector<int>{1, -1, 1, 1, -1}));
  // With no sink the answer is logged and dropped.
  DesktopJavaSide::setResultSink(nullptr);
  EXPECT_TRUE(call(kGame, "updateUserName", "(Ljava/lang/String;)V", {"x"}));
  frames(1);
  // Still the five from before: the last answer went to the log.
  EXPECT_EQ(results.size(), 5u);
  EXPECT_TRUE(logged("nobody to receive it"));
  EXPECT_EQ(DesktopJavaSide::pendingResults(), 0u);
}

TEST(JavaSignature, OnlyWellFormedMethodTypesAreTaken) {
  struct Case {
    const char* signature;
    bool ok;
    size_t arguments;
  };
  // Array marks and class names belong to the type that follows or holds them, so
  // "([[I[Ljava/lang/String;Z)V" has three arguments: [[I, [Ljava/lang/String; and Z.
  const Case cases[] = {
      {"()V", true, 0},
      {"(Ljava/lang/String;I)V", true, 2},
      {"([[I[Ljava/lang/String;Z)V", true, 3},
      {"(JD)I", true, 2},
      {"(Ljava/lang/String)V", false, 0},  // no ';'
      {"(L;)V", false, 0},
      {"(V)V", false, 0},
      {"()", false, 0},
      {"()VV", false, 0},
      {"(I", false, 0},
      {"I)V", false, 0},
      {"([)V", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments;
    std::string result;
    EXPECT_EQ(JavaBridge::parseSignature(c.signature, &arguments, &result), c.ok) << c.signature;
    // The count is compared only for accepted signatures; what a refused one leaves in the list is
    // left open.
    if (c.ok) EXPECT_EQ(arguments.size(), c.arguments) << c.signature;
  }
  // Registration refuses what a lookup could never match, and non-void methods.
  EXPECT_FALSE(JavaBridge::registerStaticMethod("a/B", "f", "(I)I", nullptr));
  EXPECT_FALSE(JavaBridge::registerStaticMethod("a.B", "f", "()V", nullptr));
  EXPECT_FALSE(JavaBridge::registerStaticMethod("a/B", "", "()V", nullptr));
  // This test has no fixture to tidy up after it, so it empties the shared registry itself.
  JavaBridge::clearRegistry();
}

}  // namespace
}  // namespace rt::testing
