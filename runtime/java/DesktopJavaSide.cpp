/*
 * Registers Java method bodies that write log lines, and gives updateUserName a delayed answer.
 * That body puts its result in a queue stamped with the current frame number and makes sure a
 * scheduler callback is running. The callback hands over results from earlier frames and
 * unschedules itself when the queue is empty. The queue and the sink are process-wide, so they
 * outlast any single install() call.
 */
#include "runtime/java/DesktopJavaSide.h"

#include <vector>

#include "base/Log.h"
#include "runtime/core/Director.h"
#include "runtime/core/Scheduler.h"
#include "runtime/java/JavaBridge.h"

namespace rt {

namespace {

constexpr const char* kDeliveryKey = "java.side.results";

struct Pending {
  int result;
  uint64_t queuedInFrame;
};

std::function<void(int)>& sink() {
  static std::function<void(int)> s;
  return s;
}

std::vector<Pending>& pending() {
  static std::vector<Pending> p;
  return p;
}

void deliver(float) {
  Director* director = Director::getInstance();
  // Due results leave the queue before the sink is called, because the sink may trigger another
  // name check that appends to the same queue.
  std::vector<Pending> due;
  auto& queue = pending();
  for (auto it = queue.begin(); it != queue.end();) {
    // Strictly earlier frames only: a result stamped 10 stays queued while the frame number is 10
    // and goes out at 11.
    if (it->queuedInFrame < director->getFrameNumber()) {
      due.push_back(*it);
      it = queue.erase(it);
    } else {
      ++it;
    }
  }
  // Done before the sink runs. If the sink queues a new result, queueResult() finds nothing
  // scheduled and schedules the callback again.
  if (queue.empty()) director->getScheduler().unschedule(kDeliveryKey, nullptr);
  for (const Pending& p : due) {
    if (sink()) {
      sink()(p.result);
    } else {
      LogLine("Java side: a name-check result %d with nobody to receive it", p.result);
    }
  }
}

void queueResult(int result) {
  Director* director = Director::getInstance();
  // A result queued during frame N (or just after it) waits for frame N + 1.
  pending().push_back({result, director->getFrameNumber()});
  Scheduler& scheduler = director->getScheduler();
  // Several results queued before delivery share one scheduled callback under the same key.
  if (!scheduler.isScheduled(kDeliveryKey, nullptr))
    scheduler.schedule(deliver, nullptr, 0, -1, 0, false, kDeliveryKey);
}

using Args = std::vector<JavaValue>;

}  // namespace

void DesktopJavaSide::install() {
  const char* game = kGameClass;
  JavaBridge::registerStaticMethod(game, "showWall", "()V", [](const Args&) {
    LogLine("Java side: showWall: an advert wall would open here");
  });
  JavaBridge::registerStaticMethod(game, "showInter", "()V", [](const Args&) {
    LogLine("Java side: showInter: an interstitial advert would show here");
  });
  JavaBridge::registerStaticMethod(game, "loginScore", "()V", [](const Args&) {
    LogLine("Java side: loginScore: the player would sign in to the leaderboard");
  });
  JavaBridge::registerStaticMethod(game, "openScore", "(Ljava/lang/String;)V", [](const Args& a) {
    LogLine("Java side: openScore: leaderboard \"%s\" would open", a[0].text.c_str());
  });
  JavaBridge::registerStaticMethod(game, "postScore", "(Ljava/lang/String;I)V", [](const Args& a) {
    LogLine("Java side: postScore: %lld to leaderboard \"%s\"",
            static_cast<long long>(a[1].integer), a[0].text.c_str());
  });
  JavaBridge::registerStaticMethod(
      game, "updateUserName", "(Ljava/lang/String;)V", [](const Args& a) {
        // A null or dead string reference arrives as kind Null with empty text, so it is refused
        // just like an empty name.
        bool accepted = a[0].kind == JavaValue::Kind::Text && !a[0].text.empty();
        LogLine("Java side: updateUserName: \"%s\" %s", a[0].text.c_str(),
                accepted ? "accepted" : "refused");
        queueResult(accepted ? 1 : -1);
      });
  JavaBridge::registerStaticMethod(
      kShareClass, "openTweetDialog", "(Ljava/lang/String;Ljava/lang/String;)V", [](const Args& a) {
        LogLine("Java side: openTweetDialog: a share dialog would offer \"%s\" \"%s\"",
                a[0].text.c_str(), a[1].text.c_str());
      });
}

void DesktopJavaSide::setResultSink(std::function<void(int result)> s) { sink() = std::move(s); }

size_t DesktopJavaSide::pendingResults() { return pending().size(); }

}  // namespace rt
