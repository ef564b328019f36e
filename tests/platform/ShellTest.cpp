// The application shell: the launch configures the runtime and shows the first screen, the
// background pauses only the music, a second initialisation only tells the screens they are
// in front again, and the debug menu reaches every screen that exists.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>

#include "platform/Device.h"
#include "platform/NativeEntry.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/NotificationCenter.h"
#include "runtime/files/FileUtils.h"
#include "runtime/render/Label.h"
#include "runtime/widgets/Menu.h"
#include "runtime/widgets/MenuItem.h"
#include "screens/DebugScene.h"
#include "screens/TitleScene.h"
#include "support/AppFixture.h"
#include "screens/GameScene.h"
#include "support/MatchCounter.h"

namespace {

// Each test that needs the application launches it with nativeInit, so TearDown shuts it down
// before the base fixture cleans up. The start screen is set back to the title because the choice
// outlasts a test and the debug menu test changes it.
class ShellTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Emptied so that the paths found after nativeInit are the ones the launch has set, not
    // leftovers of the fixture.
    rt::FileUtils::getInstance()->setSearchPaths({});
  }
  void TearDown() override {
    nativeShutdown();
    SetStartScreen(AppDelegate::StartScreen::Title);
    AppTest::TearDown();
  }
};

TEST_F(ShellTest, TheLaunchConfiguresTheRuntimeAndShowsTheTitle) {
  ASSERT_TRUE(nativeInit(640, 1136));
  const auto& paths = rt::FileUtils::getInstance()->getSearchPaths();
  EXPECT_EQ(paths, (std::vector<std::string>{"sound", "syougi", "ui"}));
  // The expected value is divided as float and then widened. Written as 1.0 / 60 it would differ
  // by about 9e-10, far more than EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(director().getAnimationInterval(), double(1.0f / 60));
  EXPECT_FALSE(director().isDisplayStats());
  EXPECT_EQ(director().getWinSize(), rt::Size(640, 1136));
  ASystem::Device* device = ASystem::Device::s_pInstance;
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->m_designSize, rt::Vector2(640, 1136));
  EXPECT_EQ(device->m_nPolicy, 2);
  frames(1);
  EXPECT_NE(dynamic_cast<TitleScene*>(director().getRunningScene()), nullptr);
}

TEST_F(ShellTest, ASecondInitialisationOnlyBringsTheScreensToTheFront) {
  ASSERT_TRUE(nativeInit(640, 1136));
  frames(1);
  rt::Scene* running = director().getRunningScene();
  int notices = 0;
  // Registered after the first launch, so only notices from the second one are counted. The lambda
  // refers to a local variable, so the observer has to be removed before the test ends.
  rt::NotificationCenter::getInstance()->addObserver(this, rt::kEventComeToForeground,
                                                     [&] { ++notices; });
  ASSERT_TRUE(nativeInit(640, 1136));
  frames(1);
  rt::NotificationCenter::getInstance()->removeObserver(this);
  EXPECT_EQ(notices, 1);
  // The same scene object is still running, so the second call has not put up a new first screen.
  EXPECT_EQ(director().getRunningScene(), running);
}

TEST_F(ShellTest, TheBackgroundPausesOnlyTheMusic) {
  ASSERT_TRUE(nativeInit(640, 1136));
  frames(61);  // the title's music has started
  rt::Audio* audio = rt::Audio::getInstance();
  // Without an open audio device nothing can play, so playing music is demanded only where there
  // is one.
  ASSERT_TRUE(audio->isBackgroundMusicPlaying() || !audio->isDeviceOpen());
  const float effects = audio->getEffectsVolume();
  director().enterBackground();
  EXPECT_TRUE(audio->isBackgroundMusicPaused());
  EXPECT_FALSE(director().isAnimating());
  // The volume was read before the background call; finding it unchanged shows that the pause did
  // not work by muting the effects.
  EXPECT_FLOAT_EQ(audio->getEffectsVolume(), effects);
  director().enterForeground();
  EXPECT_FALSE(audio->isBackgroundMusicPaused());
  EXPECT_TRUE(director().isAnimating());
  // The title's track is still the current one, so coming back resumes it instead of choosing
  // another.
  EXPECT_EQ(audio->currentBackgroundMusic(), "sound/syougi_title.mp3");
}

TEST_F(ShellTest, TheIconIsAPictureOfTheGame) {
  // There is no launch in this test, so the picture has to be found with the search paths still
  // empty.
  const std::string path = rt::FileUtils::getInstance()->fullPathForFilename("syougi.png");
  ASSERT_FALSE(path.empty());
  SDL_Surface* icon = IMG_Load(path.c_str());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->w, 256);
  EXPECT_EQ(icon->h, 256);
  // IMG_Load hands the surface over to the caller, who has to free it.
  SDL_FreeSurface(icon);
}

// Looks at fixed depths: the scene's layers, the menus directly in them and the label items
// directly in those menus. A menu nested deeper is not found. The static_cast relies on each such
// item holding an rt::Label.
std::vector<std::string> titlesOf(rt::Scene* scene) {
  std::vector<std::string> titles;
  for (rt::Node* layer : scene->getChildren())
    for (rt::Node* node : layer->getChildren())
      if (auto* menu = dynamic_cast<rt::Menu*>(node))
        for (rt::Node* item : menu->getChildren())
          if (auto* label = dynamic_cast<rt::MenuItemLabel*>(item))
            titles.push_back(static_cast<rt::Label*>(label->getLabel())->getString());
  return titles;
}

// Makes the same walk as titlesOf and returns the first item, in child order, whose text equals
// the name exactly, or nullptr when there is none. The scene still owns the item, so the pointer
// is good only as long as the scene lives.
rt::MenuItemLabel* itemNamed(rt::Scene* scene, const std::string& name) {
  for (rt::Node* layer : scene->getChildren())
    for (rt::Node* node : layer->getChildren())
      if (auto* menu = dynamic_cast<rt::Menu*>(node))
        for (rt::Node* item : menu->getChildren())
          if (auto* label = dynamic_cast<rt::MenuItemLabel*>(item))
            if (static_cast<rt::Label*>(label->getLabel())->getString() == name) return label;
  return nullptr;
}

TEST_F(ShellTest, TheDebugMenuReachesEveryScreenThatExists) {
  // Has to come before nativeInit, which shows the start screen chosen by then.
  SetStartScreen(AppDelegate::StartScreen::Debug);
  MatchCounter matches;
  ASSERT_TRUE(nativeInit(640, 1136));
  frames(1);
  rt::Scene* debug = director().getRunningScene();
  ASSERT_NE(dynamic_cast<DebugScene*>(debug), nullptr);
  const auto titles = titlesOf(debug);
  EXPECT_NE(std::find(titles.begin(), titles.end(), "TitleScene"), titles.end());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "GameScene"), titles.end());
  rt::MenuItemLabel* title = itemNamed(debug, "TitleScene");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(static_cast<rt::Label*>(title->getLabel())->getFontSize(), 40);

  // Choosing the entry has to create exactly one match, with -1 as its stage, and make the game
  // the running scene after a frame.
  itemNamed(debug, "GameScene")->activate();
  frames(1);
  EXPECT_EQ(MatchCounter::made, 1);
  EXPECT_EQ(MatchCounter::lastStage, -1);
  EXPECT_NE(dynamic_cast<GameScene*>(director().getRunningScene()), nullptr);

  // The game has taken the place of the first debug scene, so `debug` and its items are not used
  // again; a new menu is shown and looked up through the director.
  DebugScene::createScene(nullptr);
  frames(1);
  itemNamed(director().getRunningScene(), "TitleScene")->activate();
  frames(1);
  EXPECT_NE(dynamic_cast<TitleScene*>(director().getRunningScene()), nullptr);
}

}  // namespace
