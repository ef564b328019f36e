// The title screen: its first-run set-up, what each menu item stores and opens, the one-time
// send flag, and clicks through the letterbox of a window of another shape.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "progression/SaveParam.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Director.h"
#include "runtime/render/Label.h"
#include "runtime/render/Texture.h"
#include "runtime/widgets/Menu.h"
#include "runtime/widgets/MenuItem.h"
#include "screens/TitleScene.h"
#include "support/AppFixture.h"
#include "engine/game/SyoSys.h"
#include "engine/search/SyoThink.h"
#include "screens/GameScene.h"
#include "screens/Screens.h"
#include "support/MatchCounter.h"
#include "ui/UIDialog.h"

namespace {

class TitleSceneTest : public AppTest {
 protected:
  TitleScene* launch() {
    TitleScene* title = TitleScene::create();
    EXPECT_NE(title, nullptr);
    if (title) director().runWithScene(title);
    return title;
  }
  static bool isGold(UIBtn* button) {
    rt::Texture* texture = button->getBackground()->getTexture();
    const std::string gold = "button_gold.png";
    return texture != nullptr && texture->getPath().size() >= gold.size() &&
           texture->getPath().compare(texture->getPath().size() - gold.size(), gold.size(), gold) ==
               0;
  }
  MatchCounter matches_;
};

TEST_F(TitleSceneTest, FirstRunSwitchesTheSoundsOnAndLaterLaunchesKeepTheUsersChoice) {
  launch();
  EXPECT_EQ(stored("init"), 1);
  EXPECT_EQ(stored("option_bgm"), 1);
  EXPECT_EQ(stored("option_effect"), 1);
  // The very first title is not silent.
  EXPECT_FLOAT_EQ(rt::Audio::getInstance()->getBackgroundMusicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(rt::Audio::getInstance()->getEffectsVolume(), 1.0f);
  frames(61);
  EXPECT_EQ(rt::Audio::getInstance()->currentBackgroundMusic(), "sound/syougi_title.mp3");

  // The player switches the music off; the next launch leaves it off.
  SaveParam::getInstance()->set("option_bgm", 0);
  SaveParam::getInstance()->save();
  director().end();
  restartStore();
  launch();
  EXPECT_EQ(stored("init"), 1);
  EXPECT_EQ(stored("option_bgm"), 0);
  EXPECT_EQ(stored("option_effect"), 1);
  EXPECT_FLOAT_EQ(rt::Audio::getInstance()->getBackgroundMusicVolume(), 0.0f);
}

TEST_F(TitleSceneTest, TheTwoPersonItemsStoreTheirBattleTypeAndStartAFreeMatch) {
  struct Case {
    int item;
    int battleType;  // what "battle_type" holds afterwards (it starts at 7)
    int matches;
  } cases[] = {{0, 1, 1}, {1, 2, 1}};
  for (const Case& c : cases) {
    SaveParam::getInstance()->set("battle_type", 7);
    SaveParam::getInstance()->save();
    MatchCounter::made = 0;
    TitleScene* title = launch();
    ASSERT_EQ(title->m_pMenu->getChildrenCount(), 5u);
    tap(centreOf(title->m_pMenu->getChildren()[c.item]));
    EXPECT_EQ(stored("battle_type"), c.battleType) << "item " << c.item;
    frames(40);  // the 0.5 s fade
    EXPECT_EQ(MatchCounter::made, c.matches) << "item " << c.item;
    if (c.matches) {
      EXPECT_EQ(MatchCounter::lastStage, -1);
      EXPECT_NE(dynamic_cast<GameScene*>(director().getRunningScene()), nullptr);
    } else {
      EXPECT_EQ(director().getRunningScene(), title);
    }
    director().end();
  }
}

// Items 3 and 4 store their battle type and ask the level; the game then starts with the
// computer on the upper side at the level chosen, and the next title remembers the choice.
TEST_F(TitleSceneTest, TheComputerItemsAskTheLevelAndStartAGameAgainstIt) {
  int expectedPreselect = 2;  // nothing chosen yet
  for (int item : {2, 3}) {
    for (int level = 0; level <= 4; ++level) {
      restartStore();
      MatchCounter::made = 0;
      TitleScene* title = launch();
      tap(centreOf(title->m_pMenu->getChildren()[item]));
      EXPECT_EQ(stored("battle_type"), item + 1);
      UIDialog* dialog = title->m_pLevelDialog;
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->m_buttons.m_nNum, 5);
      for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(dialog->m_buttons[i]->m_pTitle->getString(), "レベル" + std::to_string(i));
        // The remembered level is the one picked out in gold.
        EXPECT_EQ(isGold(dialog->m_buttons[i]), i == expectedPreselect)
            << "item " << item << " level " << level << " button " << i;
      }
      frames(20);  // the dialog opens
      // A tap on the menu behind the dialog does nothing.
      tap(centreOf(title->m_pMenu->getChildren()[0]));
      EXPECT_EQ(stored("battle_type"), item + 1);
      tap(centreOf(dialog->m_buttons[level]));
      frames(2);
      EXPECT_EQ(stored("com_level"), level);
      EXPECT_EQ(MatchCounter::made, 0) << "the game waits for the dialog to close";
      frames(60);
      ASSERT_EQ(MatchCounter::made, 1) << "item " << item << " level " << level;
      EXPECT_EQ(MatchCounter::lastStage, -1);
      GameScene* game = dynamic_cast<GameScene*>(director().getRunningScene());
      ASSERT_NE(game, nullptr);
      EXPECT_EQ(game->freeMode, 1);
      EXPECT_EQ(g_nPlayer[0], 0);
      EXPECT_EQ(g_nPlayer[1], 1) << "the computer plays the upper side";
      EXPECT_EQ(SyoSys::s_pInst->think->cpuLevel[1], level);
      director().end();
      expectedPreselect = level;
    }
  }
}

// The fifth item opens the stage track.
TEST_F(TitleSceneTest, TheFifthItemLeadsToTheMap) {
  static int maps = 0;
  maps = 0;
  BaseScene* (*real)() = Screens::createMap;
  Screens::createMap = []() -> BaseScene* {
    ++maps;
    BaseScene* scene = new BaseScene();
    scene->init(&BaseScene::onUpdate);
    scene->autorelease();
    return scene;
  };
  TitleScene* title = launch();
  tap(centreOf(title->m_pMenu->getChildren()[4]));
  frames(40);
  EXPECT_EQ(maps, 1);
  EXPECT_EQ(MatchCounter::made, 0);
  EXPECT_NE(director().getRunningScene(), title);
  Screens::createMap = real;
}

// Screenshots to be looked at: the title with its five items, and the level dialog.
TEST_F(TitleSceneTest, Screenshots) {
  std::filesystem::create_directories(std::filesystem::path(shotPath("x")).parent_path());
  TitleScene* title = launch();
  frames(10);
  EXPECT_TRUE(director().saveScreenshot(shotPath("title_items.png")));
  tap(centreOf(title->m_pMenu->getChildren()[3]));
  frames(30);
  EXPECT_TRUE(director().saveScreenshot(shotPath("title_level_dialog.png")));
}

TEST_F(TitleSceneTest, TheSendFlagIsSavedOnce) {
  TitleScene* title = launch();
  int flushes = 0;
  rt::UserDefaults::getInstance()->setObserver(
      [&](rt::UserDefaults::Operation op, const std::string&) {
        flushes += op == rt::UserDefaults::Operation::Flush;
      });
  title->lobiSendData(5);
  EXPECT_EQ(flushes, 1);
  EXPECT_EQ(stored("lobi_first_send"), 1);
  title->lobiSendData(6);
  title->lobiSendData(7);
  EXPECT_EQ(flushes, 1);
  rt::UserDefaults::getInstance()->setObserver(nullptr);
}

TEST_F(TitleSceneTest, TheRankingNameAnswer) {
  TitleScene* title = launch();
  SaveParam::getInstance()->set("EditName", std::string("名人"));
  SaveParam::getInstance()->save();
  title->m_pMenu->setVisible(false);
  int accepted = 1;
  title->updatedRankingName(&accepted);
  EXPECT_TRUE(title->m_pMenu->isVisible()) << "accepted: the ranking opens and the menu is back";
  EXPECT_EQ(rt::UserDefaults::getInstance()->getString("EditName"), "名人");
  int other = 3;
  title->updatedRankingName(&other);
  EXPECT_EQ(rt::UserDefaults::getInstance()->getString("EditName"), "名人");
  int refused = -1;
  title->updatedRankingName(&refused);
  EXPECT_EQ(rt::UserDefaults::getInstance()->getString("EditName"), "");
}

TEST_F(TitleSceneTest, TheLegendSwitchesWithTheMenuAndOnlyWhenThereIsOne) {
  TitleScene* title = launch();
  title->touchLegend();  // no list attached
  EXPECT_TRUE(title->m_pMenu->isVisible());

  LegendListLayer* legend = LegendListLayer::create("legend.json", "%d");
  ASSERT_NE(legend, nullptr);
  title->addChild(legend, 20);
  title->m_pLegend = legend;
  title->touchLegend();
  EXPECT_FALSE(title->m_pMenu->isVisible());
  EXPECT_TRUE(legend->isShown());
  legend->clickClose(nullptr);  // the list's close button
  EXPECT_TRUE(title->m_pMenu->isVisible());
  EXPECT_FALSE(legend->isShown());
}

// A desktop window of another shape: the design area is letterboxed into it and clicks go
// through SDL's own event queue, press and release in the same frame.
class TitleInAWideWindow : public TitleSceneTest {
 protected:
  SDL_Point windowSize() const override { return {900, 700}; }
  static void click(rt::Vec2 window) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = int(window.x);
      e.button.y = int(window.y);
      e.button.windowID = SDL_GetWindowID(director().getWindow());
      SDL_PushEvent(&e);
    }
  }
};

TEST_F(TitleInAWideWindow, TwoQuickClicksOnTheFirstItemStartOneMatch) {
  TitleScene* title = launch();
  frames(1);
  const rt::Vec2 at = director().convertDesignToWindow(centreOf(title->m_pMenu->getChildren()[0]));
  EXPECT_GT(at.x, 250) << "the design area sits between bars";
  click(at);
  click(at);
  frames(2);
  click(at);  // and one more while the fade runs
  frames(40);
  EXPECT_EQ(MatchCounter::made, 1);
  EXPECT_EQ(stored("battle_type"), 1);
  EXPECT_NE(dynamic_cast<GameScene*>(director().getRunningScene()), nullptr);
}

}  // namespace
