/*
 * Runs the scheduler frame by frame under a live scene and checks which callbacks run, how often
 * and in what order. Each test starts a scene through the director, schedules updates, timers or
 * late callbacks on nodes, lets time pass with frames() and then reads the counters or text that
 * the callbacks filled.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/RuntimeFixture.h"
#include "runtime/core/Scheduler.h"

namespace rt::testing {
namespace {

using SchedulerTest = RuntimeTest;

// Counts its calls and sums the steps it is given, so a skipped frame can be told from a frame
// with the wrong dt.
class Counting : public Node {
 public:
  static Counting* create() { return createAutoreleased<Counting>(); }
  void update(float dt) override {
    ++updates;
    total += dt;
  }
  int updates = 0;
  float total = 0;
};

TEST_F(SchedulerTest, UpdatesRunOnlyWhileTheNodeIsInTheRunningScene) {
  Scene* scene = Scene::create();
  director().runWithScene(scene);
  Counting* node = Counting::create();
  // create() hands back an autoreleased node, and frames pass both before it has a parent and
  // after it has lost it. This reference keeps it alive until the release at the end.
  node->retain();
  node->scheduleUpdate();  // scheduled before it is in the scene: held
  frames(2);
  EXPECT_EQ(node->updates, 0);
  scene->addChild(node);
  frames(3);
  EXPECT_EQ(node->updates, 3);
  EXPECT_FLOAT_EQ(node->total, 3.f / 60);
  node->removeFromParentAndCleanup(false);  // kept for later: paused, not forgotten
  frames(2);
  EXPECT_EQ(node->updates, 3);
  node->release();
}

TEST_F(SchedulerTest, IntervalTimersKeepTheirRemainderAndOneShotsFireOnceAfterTheDelay) {
  Scene* scene = Scene::create();
  director().runWithScene(scene);
  int ticks = 0, once = 0;
  float onceDt = 0;
  scene->schedule([&](float) { ++ticks; }, 0.1f, "tick");
  scene->scheduleOnce(
      [&](float dt) {
        ++once;
        onceDt = dt;
      },
      0.25f, "once");
  frames(60, 1.f / 60);  // 1 s
  // At 1/60 s a tick is due every sixth frame. If rounding left six steps just short of 0.1 s and
  // the remainder were dropped, ticks would come every seventh frame and only 8 would fit.
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(once, 1);
  EXPECT_NEAR(onceDt, 0.25f, 1.f / 60);
  EXPECT_FALSE(scene->isScheduled("once"));
  EXPECT_TRUE(scene->isScheduled("tick"));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndRescheduleThemselves) {
  Scene* scene = Scene::create();
  director().runWithScene(scene);
  int calls = 0;
  scene->schedule(
      [&](float) {
        ++calls;
        if (calls == 2) scene->unschedule("self");
      },
      0, "self");
  // A one-shot that schedules itself again runs once per frame, not twice in one frame.
  int chained = 0;
  // The std::function gives the lambda a name by which it can pass itself on.
  std::function<void(float)> chain = [&](float) {
    ++chained;
    scene->scheduleOnce(chain, 0, "chain");
  };
  scene->scheduleOnce(chain, 0, "chain");
  frames(5);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(chained, 5);
}

TEST_F(SchedulerTest, ANodeRemovedByItsOwnTimerStaysAliveUntilTheCallReturns) {
  Scene* scene = Scene::create();
  director().runWithScene(scene);
  Probe* node = Probe::create("node");
  scene->addChild(node);
  bool ranToEnd = false;
  node->scheduleOnce(
      [&](float) {
        // The next line still uses the captures and the node, so both must outlive the removal,
        // although it drops the scene's hold on the node.
        node->removeFromParent();
        ranToEnd = node->getParent() == nullptr;
      },
      0, "leave");
  frames(2);
  EXPECT_TRUE(ranToEnd);
  EXPECT_EQ(census().destroyed, 1);
  EXPECT_EQ(director().getScheduler().entryCount(), 0u);
}

}  // namespace
// The late phase sees the frame's updates and timers done, whichever was scheduled first.
TEST_F(SchedulerTest, LateCallbacksRunAfterEveryUpdateAndTimerOfTheFrame) {
  Scene* scene = Scene::create();
  director().runWithScene(scene);
  std::string order;
  Node* early = Node::create();
  scene->addChild(early);
  early->scheduleLate([&](float) { order += "L"; }, "late");
  Counting* counted = Counting::create();
  scene->addChild(counted);
  counted->scheduleUpdate();
  Node* timer = Node::create();
  scene->addChild(timer);
  timer->schedule([&](float) { order += "T"; }, "timer");
  frames(2);
  EXPECT_EQ(order, "TLTL");
  EXPECT_EQ(counted->updates, 2);
  early->unschedule("late");
  frames(1);
  EXPECT_EQ(order, "TLTLT");
}

}  // namespace rt::testing
