// The bridge to the Java side: every outgoing call reaches its class, method and signature with
// its arguments and lets go of what it made; the answers come back to the right receiver, and
// never to one that is gone; the best score is never lowered, also across a restart.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/JavaCalls.h"
#include "platform/NativeCode.h"
#include "progression/SaveParam.h"
#include "runtime/java/DesktopJavaSide.h"
#include "runtime/java/JavaBridge.h"
#include "support/AppFixture.h"
#include "runtime/core/Scene.h"
#include "support/LogCapture.h"

namespace {

// One call as the Java side saw it, kept by value so that a test can inspect it after the call has
// returned.
struct Received {
  std::string call;  // "class.method"
  std::vector<rt::JavaValue> arguments;
};

// Puts a recording Java side behind the bridge: a call that finds its class, method and signature
// is appended to `calls`. The registered lambdas hold `this`, so TearDown clears the registry
// before the fixture goes.
class BridgeTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Drops whatever was registered before, so that only the recorders below can answer.
    rt::JavaBridge::clearRegistry();
    // The Java side as the contract names it: each method records what reached it.
    const struct {
      const char* cls;
      const char* method;
      const char* signature;
    } contract[] = {
        {JavaSide::kGameClass, "showWall", "()V"},
        {JavaSide::kGameClass, "showInter", "()V"},
        {JavaSide::kGameClass, "loginScore", "()V"},
        {JavaSide::kGameClass, "openScore", "(Ljava/lang/String;)V"},
        {JavaSide::kGameClass, "postScore", "(Ljava/lang/String;I)V"},
        {JavaSide::kGameClass, "updateUserName", "(Ljava/lang/String;)V"},
        {JavaSide::kShareClass, "openTweetDialog", "(Ljava/lang/String;Ljava/lang/String;)V"},
    };
    for (const auto& m : contract) {
      const std::string name = std::string(m.cls) + "." + m.method;
      // The name is captured by copy because the local string ends with each turn of the loop,
      // while the lambda stays in the registry.
      rt::JavaBridge::registerStaticMethod(m.cls, m.method, m.signature,
                                           [this, name](const std::vector<rt::JavaValue>& args) {
                                             calls.push_back({name, args});
                                           });
    }
  }
  void TearDown() override {
    rt::JavaBridge::clearRegistry();
    AppTest::TearDown();
  }
  std::vector<Received> calls;
};

TEST_F(BridgeTest, EachCallReachesItsMethodWithItsArgumentsAndLeavesNoReference) {
  const std::string game = JavaSide::kGameClass, share = JavaSide::kShareClass;
  // The expected arguments are split by kind. The checks below rely on text arguments coming
  // before integers, as in postScore with its String and int.
  struct Case {
    std::function<void()> call;
    std::string expected;
    std::vector<std::string> texts;
    std::vector<int64_t> ints;
  } cases[] = {
      {[] { NativeCodeAd::startInter(); }, game + ".showInter", {}, {}},
      {[] { startWallJNI(); }, game + ".showWall", {}, {}},
      {[] { ASystem::NativeCodeLauncher::loginGameCenter(); }, game + ".loginScore", {}, {}},
      {[] { ASystem::NativeCodeLauncher::openRanking("com_quillmoor_Vellanor"); },
       game + ".openScore",
       {"com_quillmoor_Vellanor"},
       {}},
      {[] { ASystem::NativeCodeLauncher::postHighScore("board", 1234); },
       game + ".postScore",
       {"board"},
       {1234}},
      {[] { ASystem::NativeCodeLauncher::updateUserName("名人", nullptr, nullptr); },
       game + ".updateUserName",
       {"名人"},
       {}},
      {[] { ASystem::Tweet::openDialog("勝ちました", "#syougi"); },
       share + ".openTweetDialog",
       {"勝ちました", "#syougi"},
       {}},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the size check proves one call and not a sum over the cases.
    calls.clear();
    c.call();
    ASSERT_EQ(calls.size(), 1u) << c.expected;
    EXPECT_EQ(calls[0].call, c.expected);
    const auto& args = calls[0].arguments;
    ASSERT_EQ(args.size(), c.texts.size() + c.ints.size()) << c.expected;
    for (size_t i = 0; i < c.texts.size(); ++i) {
      EXPECT_EQ(args[i].kind, rt::JavaValue::Kind::Text);
      EXPECT_EQ(args[i].text, c.texts[i]);
    }
    // The integers follow the texts: for postHighScore there is one text, so 1234 is looked for at
    // args[1].
    for (size_t i = 0; i < c.ints.size(); ++i)
      EXPECT_EQ(args[c.texts.size() + i].integer, c.ints[i]);
    // A call must release the local references it made by the time it returns; native code that
    // runs on without returning to Java would otherwise pile them up.
    EXPECT_EQ(rt::JavaBridge::getEnv()->localRefCount(), 0u) << c.expected;
  }
  // The facades this game does not use call nothing.
  calls.clear();
  NativeCodeAd::startWall();
  ASystem::NativeCodeLauncher::openAchievement();
  ASystem::NativeCodeLauncher::postAchievement("first", 1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Tweet_result(7), 7);
}

TEST_F(BridgeTest, AMissingJavaMethodMakesTheCallNothing) {
  // With the registry emptied again after SetUp, the lookups fail. The calls must still return
  // normally, keep no local reference and log at least two lines between them.
  rt::JavaBridge::clearRegistry();
  LogCapture log;
  NativeCodeAd::startInter();
  ASystem::Tweet::openDialog("a", "b");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(rt::JavaBridge::getEnv()->localRefCount(), 0u);
  EXPECT_GE(log.lines.size(), 2u) << "the failed lookups are logged";
}

// answer() gets an untyped pointer and reads an int through it, so the bridge has to pass the
// address of an int. The value is copied at once, so the pointer need not outlive the call.
struct Receiver : CallbackDelegate {
  void answer(void* result) { results.push_back(*static_cast<int*>(result)); }
  std::vector<int> results;
};

TEST_F(BridgeTest, TheAnswerReachesOnlyTheLastReceiverAndNoneThatIsGone) {
  LogCapture log;
  // No receiver has been set yet, so the number shows up only in the log.
  Java_com_quillmoor_Tarvelle_Tarvelle_onMessageBoxResult(nullptr, nullptr, 1);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.back(), "callback recieve! => 1");

  Receiver first, second;
  // Only one receiver is kept: the second call replaces `first`, and the -1 goes to `second`
  // alone.
  updateUserNameJNI("a", &first, callbackOf(&Receiver::answer));
  updateUserNameJNI("b", &second, callbackOf(&Receiver::answer));
  Java_com_quillmoor_Tarvelle_Tarvelle_onMessageBoxResult(nullptr, nullptr, -1);
  EXPECT_TRUE(first.results.empty());
  EXPECT_EQ(second.results, std::vector<int>{-1});

  // A receiver that goes before its answer is forgotten; the answer is only logged.
  auto gone = std::make_unique<Receiver>();
  updateUserNameJNI("c", gone.get(), callbackOf(&Receiver::answer));
  EXPECT_EQ(PendingCallbackTarget(), gone.get());
  // Destroying the receiver has to clear the pending target by itself; otherwise the answer below
  // would call into freed memory.
  gone.reset();
  EXPECT_EQ(PendingCallbackTarget(), nullptr);
  Java_com_quillmoor_Tarvelle_Tarvelle_onMessageBoxResult(nullptr, nullptr, 1);
  // `second` was replaced when `gone` was set, and it does not come back as a fallback: its list
  // still holds only the earlier -1.
  EXPECT_EQ(second.results, std::vector<int>{-1});

  // Another object going does not drop the pending receiver.
  updateUserNameJNI("d", &second, callbackOf(&Receiver::answer));
  { Receiver bystander; }
  // The bystander had the same type as the pending receiver, so forgetting must go by the object's
  // identity. The 1 arrives and follows the earlier -1.
  Java_com_quillmoor_Tarvelle_Tarvelle_onMessageBoxResult(nullptr, nullptr, 1);
  EXPECT_EQ(second.results, (std::vector<int>{-1, 1}));
}

TEST_F(BridgeTest, TheReceiverIsSetEvenWhenTheJavaSideLacksTheMethod) {
  rt::JavaBridge::clearRegistry();
  Receiver receiver;
  // The receiver is stored whether or not the Java method is found, so an answer delivered by hand
  // still arrives.
  updateUserNameJNI("a", &receiver, callbackOf(&Receiver::answer));
  Java_com_quillmoor_Tarvelle_Tarvelle_onMessageBoxResult(nullptr, nullptr, 1);
  EXPECT_EQ(receiver.results, std::vector<int>{1});
}

TEST_F(BridgeTest, TheBestScoreIsNeverLoweredAlsoAcrossARestart) {
  int flushes = 0;
  rt::UserDefaults::getInstance()->setObserver(
      [&](rt::UserDefaults::Operation op, const std::string&) {
        // Adds 1 for a flush and 0 for any other store operation, so the count tells how often a
        // score was really committed.
        flushes += op == rt::UserDefaults::Operation::Flush;
      });
  setHighScore(10);
  EXPECT_EQ(flushes, 1);
  // 5 is below the stored 10, so nothing may be written and the flush count stays at 1.
  setHighScore(5);
  EXPECT_EQ(flushes, 1);
  EXPECT_EQ(rt::UserDefaults::getInstance()->getInteger("rank"), 10);

  restartStore();
  setHighScore(5);  // a new run: "rank" was never loaded in it
  // The comparison therefore has to use the stored 10; against a default that was never loaded, 5
  // would win and lower the score.
  EXPECT_EQ(rt::UserDefaults::getInstance()->getInteger("rank"), 10);
  setHighScore(12);
  EXPECT_EQ(rt::UserDefaults::getInstance()->getInteger("rank"), 12);
}

TEST_F(BridgeTest, TheDesktopJavaSideAnswersANameCheckOnTheNextFrame) {
  rt::JavaBridge::clearRegistry();
  rt::DesktopJavaSide::install();
  // The sink takes the place of the Java callback and passes each desktop answer into the same
  // native entry that Java calls.
  rt::DesktopJavaSide::setResultSink([](int result) {
    Java_com_quillmoor_Tarvelle_Tarvelle_onMessageBoxResult(rt::JavaBridge::getEnv(), nullptr,
                                                            result);
  });
  director().runWithScene(rt::Scene::create());
  Receiver receiver;
  ASystem::NativeCodeLauncher::updateUserName("名人", &receiver, callbackOf(&Receiver::answer));
  // Both calls are made before a frame runs and name the same receiver, so replacing the pending
  // one loses nothing: the answers arrive in call order, 1 and then -1.
  ASystem::NativeCodeLauncher::updateUserName("", &receiver, callbackOf(&Receiver::answer));
  EXPECT_TRUE(receiver.results.empty()) << "no call waits for its answer";
  frames(2);
  EXPECT_EQ(receiver.results, (std::vector<int>{1, -1}));
  // The sink is set through a static function and would otherwise stay in place after this test.
  rt::DesktopJavaSide::setResultSink(nullptr);
  // JNI_OnLoad returns the JNI version the library asks for; 0x00010004 is JNI 1.4.
  EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), 0x00010004);
}

}  // namespace
