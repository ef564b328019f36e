/*
 * Drives timed node actions through the director with fixed time steps and compares positions,
 * scales, callbacks and running-action counts with values worked out by hand. Each test starts
 * from a running scene that holds one node, so an action given to that node advances with every
 * step. The later tests change the action list or the node tree while actions run: from inside a
 * callback, by detaching or attaching the node, and by tag.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/RuntimeFixture.h"
#include "runtime/actions/ActionManager.h"
#include "runtime/actions/Composites.h"
#include "runtime/actions/Tweens.h"

namespace rt::testing {
namespace {

class ActionsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    scene = Scene::create();
    director().runWithScene(scene);
    node = Probe::create("node");
    scene->addChild(node);
  }
  // Raw pointers that the fixture never releases. A test that takes node out of the scene must not
  // touch it afterwards.
  Scene* scene = nullptr;
  Probe* node = nullptr;
};

TEST_F(ActionsTest, MoveToAndScaleToFollowTheLinearMaths) {
  node->setPosition(100, 100);
  node->runAction(MoveTo::create(1.0f, {300, 500}));
  node->runAction(ScaleTo::create(0.5f, 2.0f, 3.0f));
  frames(5, 0.05f);  // 0.25 s
  // A quarter of the move is 100 + 200 * 0.25 = 150 and 100 + 400 * 0.25 = 200. The scale runs
  // half as long, so it is half done: 1 to 2 gives 1.5, 1 to 3 gives 2.
  EXPECT_NEAR(node->getPositionX(), 150, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 200, 1e-3);
  EXPECT_NEAR(node->getScaleX(), 1.5f, 1e-4);
  EXPECT_NEAR(node->getScaleY(), 2.0f, 1e-4);
  frames(20, 0.05f);  // 1.25 s: both finished exactly at their ends
  EXPECT_EQ(node->getPosition(), Vec2(300, 500));
  EXPECT_EQ(node->getScaleX(), 2.0f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SineEaseInOutIsSlowAtBothEnds) {
  node->setPosition(0, 0);
  node->runAction(EaseSineInOut::create(MoveTo::create(1.0f, {100, 0})));
  const float fractions[] = {0.1f, 0.25f, 0.5f, 0.75f, 1.0f};
  float done = 0;
  for (float t : fractions) {
    director().step(t - done);
    done = t;
    // The eased fraction is (1 - cos(pi * t)) / 2: at t = 0.25 the node is near 14.6, where a
    // linear move would be at 25.
    float want = 100 * (0.5f - 0.5f * std::cos(3.14159265f * t));
    EXPECT_NEAR(node->getPositionX(), want, 1e-3) << "at t = " << t;
  }
}

TEST_F(ActionsTest, SequenceCarriesLeftoverTimeIntoTheNextActionAndCallsInOrder) {
  node->setPosition(0, 0);
  std::vector<int> calls;
  node->runAction(Sequence::create(
      {MoveTo::create(0.5f, {100, 0}), CallFunc::create([&] { calls.push_back(1); }),
       MoveTo::create(0.5f, {100, 100}), CallFunc::create([&] { calls.push_back(2); })}));
  director().step(0.3f);
  EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
  director().step(0.3f);  // 0.6 s: the first move is done and 0.1 s into the second
  EXPECT_EQ(calls, std::vector<int>{1});
  // The 0.1 s left over is a fifth of the second move, so y is 100 * 0.2 = 20. Dropping the
  // leftover at the boundary would leave y at 0.
  EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 20, 1e-3);
  director().step(0.5f);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(node->getPosition(), Vec2(100, 100));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverRestartsCarryingTheOvershoot) {
  node->setPosition(0, 0);
  node->runAction(RepeatForever::create(
      Sequence::create({MoveBy::create(0.4f, {10, 0}), MoveBy::create(0.4f, {-10, 0})})));
  director().step(0.9f);  // one round (0.8 s) and 0.1 s into the next
  // A quarter of the first 0.4 s move: 10 * 0.1 / 0.4 = 2.5.
  EXPECT_NEAR(node->getPositionX(), 2.5f, 1e-3);
  frames(100, 0.08f);  // 8.9 s in all: eleven rounds and 0.1 s
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  // The tolerance is wider than above because rounding adds up over a hundred steps.
  EXPECT_NEAR(node->getPositionX(), 2.5f, 1e-2);
}

TEST_F(ActionsTest, ACallFunctionMayStopItsOwnSequence) {
  node->setPosition(0, 0);
  bool afterStop = false;
  node->runAction(
      Sequence::create({CallFunc::create([this] { node->stopAllActions(); }),
                        CallFunc::create([&] { afterStop = true; }), MoveTo::create(1, {50, 50})}));
  // The stop arrives while the sequence itself is being stepped, so the sequence has to notice it
  // before going on to its next action.
  frames(3);
  EXPECT_FALSE(afterStop);
  EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

TEST_F(ActionsTest, ANodeMayRemoveItselfFromInsideItsOwnAction) {
  node->runAction(Sequence::create({MoveTo::create(0.1f, {5, 5}),
                                    CallFunc::create([this] { node->removeFromParent(); }),
                                    MoveTo::create(0.1f, {9, 9})}));
  // The move ends at 0.1 s, so the removal happens in the second frame, at 0.12 s.
  frames(3, 0.06f);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_EQ(census().destroyed, 1);  // freed once the manager let go of it
}

TEST_F(ActionsTest, ActionsOfANodeOutsideTheSceneWaitAndStopAllEndsThem) {
  Probe* outside = Probe::create("outside");
  // No parent holds this node yet, so the test keeps its own reference over the frames until the
  // release at the end.
  outside->retain();
  outside->runAction(MoveTo::create(1, {10, 10}));
  frames(10, 0.1f);
  // A full second has passed, enough to finish the move had its time been counted.
  EXPECT_EQ(outside->getPosition(), Vec2(0, 0));
  scene->addChild(outside);
  director().step(0.5f);
  EXPECT_NEAR(outside->getPositionX(), 5, 1e-3);
  outside->stopAllActions();
  director().step(0.5f);
  EXPECT_NEAR(outside->getPositionX(), 5, 1e-3);
  outside->release();
}

TEST_F(ActionsTest, ActionsAreFoundAndStoppedByTag) {
  Action* move = MoveTo::create(1, {10, 0});
  move->setTag(7);
  node->runAction(move);
  node->runAction(ScaleTo::create(1, 3));
  EXPECT_EQ(node->getActionByTag(7), move);
  node->stopActionByTag(7);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

}  // namespace
}  // namespace rt::testing
