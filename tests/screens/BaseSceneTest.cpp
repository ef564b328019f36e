// The base of every screen: its own per-frame step runs every frame through the device, and
// the stored sound switches are applied when it starts.
#include <gtest/gtest.h>

#include "platform/Device.h"
#include "progression/SaveParam.h"
#include "runtime/audio/Audio.h"
#include "screens/BaseScene.h"
#include "support/AppFixture.h"

namespace {

class CountingScreen : public BaseScene {
 public:
  static CountingScreen* create() { return rt::createAutoreleased<CountingScreen>(); }
  bool init() override { return BaseScene::init(&CountingScreen::onUpdate); }
  void onUpdate(float dt) override {
    BaseScene::onUpdate(dt);
    ++updates;
  }
  int updates = 0;
};

using BaseSceneTest = AppTest;

TEST_F(BaseSceneTest, TheScreensOwnStepRunsEveryFrameThroughTheDevice) {
  CountingScreen* screen = CountingScreen::create();
  ASSERT_NE(screen, nullptr);
  director().runWithScene(screen);
  frames(5, 0.02f);
  EXPECT_EQ(screen->updates, 5);
  EXPECT_FLOAT_EQ(ASystem::Device::getInstance()->m_fDelta, 0.02f);
}

TEST_F(BaseSceneTest, StoredSoundSwitchesBecomeVolumesWhenAScreenStarts) {
  struct Case {
    int bgm, effect;
    float music, effects;
  } cases[] = {{0, 1, 0.0f, 1.0f}, {1, 0, 1.0f, 0.0f}, {1, 1, 1.0f, 1.0f}, {0, 0, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SaveParam* save = SaveParam::getInstance();
    save->set("option_bgm", c.bgm);
    save->set("option_effect", c.effect);
    save->save();
    restartStore();  // a new launch reads the switches from the store
    ASSERT_NE(CountingScreen::create(), nullptr);
    EXPECT_FLOAT_EQ(rt::Audio::getInstance()->getBackgroundMusicVolume(), c.music);
    EXPECT_FLOAT_EQ(rt::Audio::getInstance()->getEffectsVolume(), c.effects);
  }
}

}  // namespace
