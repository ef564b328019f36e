// The device object: it brings the settings store and the counters up and takes them down,
// keeps the frame delta, and forwards the stopwatch.
#include <gtest/gtest.h>

#include "base/Counter.h"
#include "platform/AAnimeUtil.h"
#include "platform/Device.h"
#include "progression/SaveParam.h"
#include "runtime/actions/Composites.h"
#include "runtime/actions/Tweens.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Animation.h"
#include "runtime/render/Label.h"
#include "runtime/render/Sprite.h"
#include "support/AppFixture.h"
#include "support/LogCapture.h"

namespace {

using DeviceTest = AppTest;

TEST_F(DeviceTest, FirstUseBringsUpTheStoreAndCountersAndTheEndTakesThemDown) {
  // Ends any device that is already up, so that the getInstance() below really is a first use.
  ASystem::Device::destroyInstance();
  ASSERT_EQ(SaveParam::s_pInstance, nullptr);
  ASystem::Device* device = ASystem::Device::getInstance();
  EXPECT_EQ(ASystem::Device::getInstance(), device);
  EXPECT_NE(SaveParam::s_pInstance, nullptr);
  EXPECT_NE(ASystem::Counter::s_pInstance, nullptr);
  ASSERT_NE(device->m_pMemoryLabel, nullptr);
  EXPECT_EQ(device->m_pMemoryLabel->getString(), "00.0");
  EXPECT_EQ(device->m_pMemoryLabel->getPosition(), rt::Vec2(60, 100));
  // The label is made and placed but has no parent, so it is not part of any scene yet.
  EXPECT_EQ(device->m_pMemoryLabel->getParent(), nullptr);

  device->onUpdate(0.025f);
  EXPECT_FLOAT_EQ(device->m_fDelta, 0.025f);
  // The text is not the delta: 0.025 to two decimals would not read 0.00.
  EXPECT_EQ(device->m_pMemoryLabel->getString(), "0.00");

  ASystem::Device::destroyInstance();
  EXPECT_EQ(ASystem::Device::s_pInstance, nullptr);
  EXPECT_EQ(SaveParam::s_pInstance, nullptr);
  EXPECT_EQ(ASystem::Counter::s_pInstance, nullptr);
}

// The scripted clock is a plain function without captures, so it reads its time from this
// variable, which the test moves by hand.
double g_now = 0;
double scriptedClock() { return g_now; }

TEST_F(DeviceTest, StopwatchGoesToTheCounter) {
  ASystem::Counter::setClock(scriptedClock);
  ASystem::Device* device = ASystem::Device::getInstance();
  device->counterClear();
  g_now = 1.0;
  device->counterStart("think");
  g_now = 3.5;
  device->counterStop();
  double total = 0;
  int count = 0;
  // Fills both variables by reference: one run from 1.0 to 3.5 gives a count of 1 and a total of
  // 2.5.
  device->counterGet("think", total, count);
  // Takes the scripted clock away again, so that later tests do not measure with a time that
  // stands still.
  ASystem::Counter::setClock(nullptr);
  EXPECT_EQ(count, 1);
  EXPECT_DOUBLE_EQ(total, 2.5);
}

using AnimeUtilTest = AppTest;

// "button0.png" and "button1.png" are two pictures of the content: frames 0 and 1.
TEST_F(AnimeUtilTest, FramesFromFilesLoopOnTheSprite) {
  // The pattern is filled with 0 and 1. The 1.0 is the length of the whole animation, so each of
  // the two frames lasts 0.5 s.
  AAnimeUtil::addAnimationCache("button%d.png", "press", 0, 2, 1.0f, false);
  rt::Animation* animation = rt::AnimationCache::getInstance()->getAnimation("press");
  ASSERT_NE(animation, nullptr);
  ASSERT_EQ(animation->getFrames().size(), 2u);
  EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.5f);
  EXPECT_TRUE(animation->getRestoreOriginalFrame());

  rt::Sprite* sprite = rt::Sprite::create("wood.png");
  ASSERT_NE(sprite, nullptr);
  rt::Scene* scene = rt::Scene::create();
  scene->addChild(sprite);
  director().runWithScene(scene);
  // An endless action for setAnimation to displace; left running, it would make the count below 2.
  sprite->runAction(rt::RepeatForever::create(rt::DelayTime::create(1)));
  AAnimeUtil::setAnimation(sprite, "press", true);
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u) << "what ran before is stopped";
  const rt::Texture* second = animation->getFrames()[1]->getTexture();
  frames(45);  // 0.75 s: the second frame
  EXPECT_EQ(sprite->getTexture(), second);
  // 105 frames in all are 1.75 s. One round takes 1.0 s, so this is 0.75 s into the second round;
  // an animation played once would have ended by now.
  frames(60);  // 1.75 s: looping, the second frame again
  EXPECT_EQ(sprite->getTexture(), second);
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);

  // An unknown name still stops the running animation but starts nothing, so the count falls to 0.
  AAnimeUtil::setAnimation(sprite, "no such animation", false);
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimeUtilTest, ListedFramesInTheirOrderAndNothingStoredWhenNoneIsFound) {
  // The list is used as it stands, repeats included: the first and third frames share a picture,
  // and 0.3 s over three frames gives 0.1 s each.
  const int order[] = {1, 0, 1};
  AAnimeUtil::addAnimationCache("button%d.png", "blink", order, 3, 0.3f, false);
  rt::Animation* animation = rt::AnimationCache::getInstance()->getAnimation("blink");
  ASSERT_NE(animation, nullptr);
  ASSERT_EQ(animation->getFrames().size(), 3u);
  EXPECT_EQ(animation->getFrames()[0]->getTexture(), animation->getFrames()[2]->getTexture());
  EXPECT_NE(animation->getFrames()[0]->getTexture(), animation->getFrames()[1]->getTexture());
  EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);

  LogCapture log;
  AAnimeUtil::addAnimationCache("no-frame-%d", "ghost", 0, 100, 1.0f, true);
  int asked = 0;
  // rfind from position 0 can match only at the start of the line, so this is a prefix test; its
  // result adds 1 for each frame that was asked for and not found.
  for (const std::string& line : log.lines) asked += line.rfind("AAnimeUtil: no frame", 0) == 0;
  EXPECT_EQ(asked, AAnimeUtil::kMaxRangeFrames) << "a range is cut to 32 frames";
  EXPECT_EQ(rt::AnimationCache::getInstance()->getAnimation("ghost"), nullptr);
}

}  // namespace
