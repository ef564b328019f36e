// The stage map driven as a player drives it: taps and drags injected into the touch dispatcher
// (and once as SDL mouse events), the wall clock of the stamina gauge set by the test.
#include "screens/MapScene.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Layer/TMXInputLayer.h"
#include "Layer/TMXObject.h"
#include "progression/Life.h"
#include "progression/SaveParam.h"
#include "progression/StageInfo.h"
#include "screens/GameScene.h"
#include "screens/OptionScene.h"
#include "screens/Screens.h"
#include "screens/TitleScene.h"
#include "runtime/render/Label.h"
#include "runtime/widgets/Menu.h"
#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "support/MatchCounter.h"
#include "ui/UIBtn.h"
#include "runtime/widgets/EditBox.h"
#include "ui/UIDialog.h"
#include "ui/UIEdit.h"

namespace {

constexpr int64_t kStart = 1'900'000'000;  // a Sunday in 2030
// Tests move time by writing this value. Stepping frames leaves it alone, so stamina recovers only
// when a test adds seconds to it.
int64_t g_now = kStart;
int64_t FakeClock() { return g_now; }

// The dialogs are compared with these texts character by character, line breaks included, so a
// change of wording in the map has to be repeated here.
const char* const kWelcome =
    "名人戦すごろくへようこそ！\n\nここでは様々な条件の\n対局に勝利して名人を\n目指していきます。\n"
    "最初は10級からスタートです\n";
const char* const kStaminaHelp =
    "対局を行うごとに右下の\n体力ゲージが１つ減ります\n体力ゲージは10分に1つ\n回復します";

// Runs each test with the gauge's wall clock replaced by FakeClock. The clock pointer is a static
// of Life that outlives a test, so it is saved in SetUp and put back in TearDown; otherwise later
// tests in the same process would read the frozen time.
class MapSceneTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // An earlier test may have moved the time on, so every test begins again at kStart.
    g_now = kStart;
    savedClock_ = Life::s_pWallClock;
    Life::s_pWallClock = &FakeClock;
  }
  void TearDown() override {
    Life::s_pWallClock = savedClock_;
    AppTest::TearDown();
  }

  // The store as earlier visits left it.
  static void given(std::initializer_list<std::pair<const char*, int>> keys) {
    // Must run before the map is created, because the tests expect the map to take its state from
    // these keys when it is built. Keys not named here keep the value they had.
    for (const auto& [key, value] : keys) SaveParam::getInstance()->set(key, value);
    SaveParam::getInstance()->save();
  }

  // Uses EXPECT and a null check because ASSERT cannot be used in a function that returns a value.
  // The one frame lets the scene start running before a test looks at it.
  MapScene* launch() {
    MapScene* map = MapScene::create();
    EXPECT_NE(map, nullptr);
    if (map) director().runWithScene(map);
    frames(1);
    return map;
  }
  // A later visit: the store and its cache as a new run finds them.
  MapScene* revisit() {
    // The old scene goes first and the store is restarted after it, so the new map can rely only
    // on what was really saved. Also usable as the first launch of a test, which lets loops call
    // it in every round.
    director().end();
    restartStore();
    return launch();
  }

  // Drags one finger through `path`, one frame per step, and lifts it at the end.
  void drag(rt::Vec2 from, std::initializer_list<rt::Vec2> path) {
    // The touch has an id of its own, and the same id must go through began, moved and ended for
    // the dispatcher to see one finger.
    director().getTouchDispatcher().touchBegan(2, from);
    frames(1);
    // Remembers where the finger is, so that it is lifted at the last point of the path, or at the
    // start if the path is empty.
    rt::Vec2 last = from;
    for (rt::Vec2 p : path) {
      director().getTouchDispatcher().touchMoved(2, p);
      frames(1);
      last = p;
    }
    director().getTouchDispatcher().touchEnded(2, last);
    frames(1);
  }
  // Lets the animations run for about `seconds`, in few frames.
  static void wait(float seconds) {
    // Steps of 0.1 s, so 0.5 s takes about five steps instead of thirty frames at 60 per second.
    // The stamina clock does not advance with them.
    for (float t = 0; t < seconds; t += 0.1f) director().step(0.1f);
  }
  static std::string message(UIDialog* dialog) {
    // A missing dialog gives a text that no expected message equals, so the comparison fails
    // readably instead of dereferencing null.
    return dialog && dialog->m_pMessage ? dialog->m_pMessage->getString() : "(no dialog)";
  }
  // Waits for the dialog to open, then presses its button `index`.
  void answer(MapScene* map, int index) {
    // The wait comes first because a dialog still opening may not take the tap. The ASSERTs leave
    // only this helper, not the test that called it, so the caller goes on after a failure here.
    wait(0.5f);
    ASSERT_NE(map->m_pDialog, nullptr);
    ASSERT_LT(index, map->m_pDialog->m_buttons.m_nNum);
    tap(centreOf(map->m_pDialog->m_buttons.m_pBuf[index]));
  }
  // Brings the stage's button to the middle of the screen, as far as the bounds let it.
  void bringOnScreen(MapScene* map, int stage) {
    const MapScene::STAGE* record = map->findStage(stage);
    ASSERT_NE(record, nullptr);
    // The focus is given in the coordinates of the map, which is why the position of the button's
    // parent is used and not a point on the screen.
    map->m_pInput->setFocus(record->button->getParent()->getPosition());
    frames(1);
  }
  rt::Vec2 stageOnScreen(MapScene* map, int stage) {
    const MapScene::STAGE* record = map->findStage(stage);
    // An unknown stage yields a point far outside the 640 x 1136 screen, so a tap there hits
    // nothing and the checks after it fail.
    return record ? centreOf(record->button) : rt::Vec2(-1000, -1000);
  }
  // Counts the dialogs that are direct children of the scene. This is checked apart from
  // m_pDialog, since a cleared pointer alone would not show that the node has left the scene.
  static int dialogsIn(rt::Node* scene) {
    int n = 0;
    for (rt::Node* child : scene->getChildren()) n += dynamic_cast<UIDialog*>(child) != nullptr;
    return n;
  }

  Life::WallClock savedClock_ = nullptr;
  MatchCounter match_;
};

// The stored tutorial value says which help comes next: the first visit shows the welcome and
// leaves 1, the second shows the stamina help and leaves 2, and with 2 nothing is shown.
TEST_F(MapSceneTest, TheFirstVisitWelcomesAndOpensOnlyTenthKyuTheSecondExplainsStaminaOnce) {
  MapScene* map = launch();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(stored("foword_stage"), 1);
  EXPECT_EQ(stored("current_stage"), 1);
  EXPECT_EQ(stored("life"), 5);
  EXPECT_EQ(stored("tutorial"), 1);
  EXPECT_EQ(map->m_nState, MapScene::kOpening);
  EXPECT_EQ(message(map->m_pDialog), kWelcome);
  ASSERT_EQ(map->m_stages.m_nNum, 20);
  for (int i = 0; i < map->m_stages.m_nNum; ++i) {
    const MapScene::STAGE& s = map->m_stages.m_pBuf[i];
    EXPECT_EQ(s.state, s.stage == 1 ? MapScene::kCurrent : MapScene::kLocked) << s.stage;
  }
  EXPECT_STREQ(StageInfo::getBtnString(1), "10級");
  EXPECT_EQ(map->findStage(1)->button->m_pTitle->getString(), "10級");
  // The cursor's stage is where the map opens: on screen, near the middle.
  const rt::Vec2 first = stageOnScreen(map, 1);
  // 320 and 568 are the middle of the 640 x 1136 screen.
  EXPECT_NEAR(first.x, 320, 1);
  EXPECT_NEAR(first.y, 568, 40);

  answer(map, 0);
  wait(0.5f);
  EXPECT_EQ(map->m_nState, MapScene::kIdle);
  EXPECT_EQ(map->m_pDialog, nullptr);
  EXPECT_EQ(dialogsIn(map), 0) << "the closed dialog is taken away";

  map = revisit();
  EXPECT_EQ(message(map->m_pDialog), kStaminaHelp);
  EXPECT_EQ(stored("tutorial"), 2);
  EXPECT_EQ(stored("life"), 5);

  map = revisit();
  EXPECT_EQ(map->m_pDialog, nullptr);
  EXPECT_EQ(map->m_nState, MapScene::kIdle);
}

// A foword_stage of 21 is one past the last of the 20 stages, meaning that the lap is complete.
// The map then raises level by one and sets both stage keys back to 1.
TEST_F(MapSceneTest, WinningMeijinStartsALapWithTheTitleText) {
  // The number in the text is the old level plus one: level 1 gives the second title and level 6
  // the seventh. Level 0 has the long text that introduces the laps.
  struct Case {
    int tutorial;
    int level;
    const char* text;
  } const cases[] = {
      {2, 0,
       "おめでとうございます！\n名人位を獲得しました！\n\n次からステージクリア数を\n"
       "他のユーザーとランキング\nで競い合う周回モード\nに入ります\n(周回を重ねると\n"
       "AIが強くなっていきます)\n"},
      {2, 1, "2回目の名人位\nを獲得しました！"},
      {2, 6, "7回目の名人位\nを獲得しました！"},
      // With the stamina help due too, only the lap's dialog shows.
      {1, 1, "2回目の名人位\nを獲得しました！"},
  };
  for (const Case& c : cases) {
    // All four keys are set again for each case, since the round before has already raised the
    // level and put the stages back to 1.
    given({{"tutorial", c.tutorial},
           {"level", c.level},
           {"foword_stage", 21},
           {"current_stage", 21}});
    MapScene* map = revisit();
    EXPECT_EQ(message(map->m_pDialog), c.text);
    EXPECT_EQ(dialogsIn(map), 1);
    EXPECT_EQ(stored("level"), c.level + 1);
    // Holds for the last case too: it starts with tutorial 1 and ends with 2 although the stamina
    // help was never shown, so the help is used up by the lap's dialog.
    EXPECT_EQ(stored("tutorial"), 2);
    EXPECT_EQ(stored("foword_stage"), 1);
    EXPECT_EQ(stored("current_stage"), 1);
    EXPECT_EQ(map->m_nCurrent, 1);
    EXPECT_EQ(map->findStage(1)->state, MapScene::kCurrent);
    EXPECT_EQ(map->findStage(2)->state, MapScene::kLocked);
  }
}

// Stages above foword_stage are locked and the one equal to it is current. With 0 or -3 taken as
// they are, all 20 would be above it and nothing could be played, so the map has to read such a
// value as 1.
TEST_F(MapSceneTest, AClearedOrDamagedForwardStageOpensTenthKyuInsteadOfLockingEverything) {
  for (int forward : {0, -3}) {
    given({{"tutorial", 2}, {"foword_stage", forward}, {"current_stage", 0}});
    // Has to exist before the map is made, because the line about the mended value is written
    // while the map starts.
    LogCapture log;
    MapScene* map = revisit();
    EXPECT_EQ(map->m_nCurrent, 1) << forward;
    EXPECT_EQ(map->findStage(1)->state, MapScene::kCurrent) << forward;
    EXPECT_EQ(stored("foword_stage"), 1) << "the store is mended";
    const std::string line = "map: foword_stage " + std::to_string(forward) + " read as 1";
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), line), 1);
  }
}

TEST_F(MapSceneTest, TheOpenStagesAreThoseReachedAndALockedOneIgnoresATap) {
  given({{"tutorial", 2}, {"foword_stage", 5}, {"life", 5}});
  MapScene* map = launch();
  for (int i = 0; i < map->m_stages.m_nNum; ++i) {
    const MapScene::STAGE& s = map->m_stages.m_pBuf[i];
    // With foword_stage 5, stages 1 to 4 are cleared, 5 is current and 6 to 20 are locked.
    const int expected = s.stage < 5    ? MapScene::kCleared
                         : s.stage == 5 ? MapScene::kCurrent
                                        : MapScene::kLocked;
    EXPECT_EQ(s.state, expected) << s.stage;
  }
  // Without this the tap might miss the button, and the test would pass without having touched a
  // locked stage.
  bringOnScreen(map, 6);
  tap(stageOnScreen(map, 6));
  frames(2);
  EXPECT_EQ(map->m_nState, MapScene::kIdle);
  EXPECT_EQ(map->m_pDialog, nullptr);
  EXPECT_FALSE(map->findStage(6)->button->m_bSelect) << "its press is forgotten, not kept";
  EXPECT_EQ(stored("life"), 5);
}

// Follows one confirmation to each answer. Refusing must leave life and match count alone;
// accepting takes the point at once, while the match is made only after the dialog has closed.
TEST_F(MapSceneTest, NoSpendsNothingAndYesSpendsOnePointBeforeTheMatch) {
  given({{"tutorial", 2}, {"foword_stage", 3}, {"life", 5}});
  MapScene* map = launch();
  tap(stageOnScreen(map, 3));
  frames(1);
  EXPECT_EQ(map->m_nState, MapScene::kConfirm);
  // Stage 3 is the 8th kyu: the stages count up from the 10th kyu at stage 1, so here the kyu is
  // 11 minus the stage, and stage 2 below gives 9.
  EXPECT_EQ(message(map->m_pDialog), "8級に挑戦しますか？\n[条件]\n6枚落ち\n持ち時間 10:00");
  ASSERT_EQ(map->m_pDialog->m_buttons.m_nNum, 2);
  EXPECT_EQ(map->m_pDialog->m_buttons.m_pBuf[0]->m_pTitle->getString(), "はい");
  EXPECT_EQ(map->m_pDialog->m_buttons.m_pBuf[1]->m_pTitle->getString(), "いいえ");

  answer(map, 1);  // いいえ
  wait(0.5f);
  EXPECT_EQ(map->m_nState, MapScene::kIdle);
  EXPECT_EQ(dialogsIn(map), 0);
  EXPECT_EQ(stored("life"), 5);
  EXPECT_EQ(MatchCounter::made, 0);

  // A cleared stage may be played again.
  bringOnScreen(map, 2);
  tap(stageOnScreen(map, 2));
  frames(1);
  EXPECT_EQ(message(map->m_pDialog), "9級に挑戦しますか？\n[条件]\n8枚落ち\n100手以内");
  answer(map, 0);  // はい
  frames(1);
  EXPECT_EQ(stored("life"), 4) << "spent at once";
  // The gauge was full, so the one missing point is back after 600 s, and that is the moment
  // stored.
  EXPECT_EQ(rt::UserDefaults::getInstance()->getInteger64("recover_time"), kStart + 600);
  EXPECT_EQ(MatchCounter::made, 0) << "the dialog closes first";
  // Long enough for the dialog to close and the change of scene to finish, so that the running
  // scene is the match.
  wait(1.0f);
  EXPECT_EQ(MatchCounter::made, 1);
  EXPECT_EQ(MatchCounter::lastStage, 2);
  EXPECT_EQ(stored("life"), 4) << "exactly one point";
  EXPECT_NE(dynamic_cast<GameScene*>(director().getRunningScene()), nullptr);
}

// The start values fit together: at 600 s a point, 900 s until the gauge is full means two points
// missing, hence life 3 of 5. Giving the point back has to restore the time as well as the number,
// or the player would wait 10 minutes longer.
TEST_F(MapSceneTest, AMatchThatCannotBeMadeGivesThePointBack) {
  given({{"tutorial", 2}, {"foword_stage", 1}, {"life", 3}});
  SaveParam::getInstance()->set64("recover_time", kStart + 900);
  SaveParam::getInstance()->save();
  MapScene* map = launch();
  // createMatch is a static pointer shared by all tests, so the real one is kept here and put back
  // below before the checks. Nothing in between returns from the test early.
  auto* const real = Screens::createMatch;
  Screens::createMatch = [](int) -> BaseScene* { return nullptr; };
  LogCapture log;
  tap(stageOnScreen(map, 1));
  frames(1);
  answer(map, 0);  // はい
  frames(1);
  // The point is already spent while the dialog is still closing; the failed match is noticed only
  // after that.
  EXPECT_EQ(stored("life"), 2);
  wait(0.5f);
  Screens::createMatch = real;
  EXPECT_EQ(map->m_nState, MapScene::kIdle) << "the map does not wait for a match that never comes";
  EXPECT_EQ(director().getRunningScene(), map);
  EXPECT_EQ(stored("life"), 3);
  EXPECT_EQ(rt::UserDefaults::getInstance()->getInteger64("recover_time"), kStart + 900);
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(),
                       "map: the match for stage 1 could not be made"),
            1);
  // A map stuck in its waiting state would ignore this tap.
  tap(stageOnScreen(map, 1));
  frames(1);
  EXPECT_EQ(map->m_nState, MapScene::kConfirm) << "and it can be asked again";
}

TEST_F(MapSceneTest, AnEmptyGaugeTellsHowLongUntilItIsFull) {
  given({{"tutorial", 2}, {"foword_stage", 1}, {"life", 5}});
  MapScene* map = launch();
  // Empties the gauge directly instead of playing five matches. With the clock standing still,
  // five points at 600 s each make 3000 s, which the dialog shows as 50:00.
  for (int i = 0; i < 5; ++i) map->m_pLife->dec(true);
  ASSERT_EQ(map->m_pLife->get(), 0);
  tap(stageOnScreen(map, 1));
  frames(1);
  EXPECT_EQ(map->m_nState, MapScene::kOutOfStamina);
  EXPECT_EQ(message(map->m_pDialog),
            "体力がなくなりました\n\n体力が全回復するまで\nあと50:00秒です。");
  answer(map, 0);
  wait(0.5f);
  EXPECT_EQ(map->m_nState, MapScene::kIdle);
  EXPECT_EQ(MatchCounter::made, 0);

  // Ten minutes later the first point is back and the stage can be asked for.
  g_now += 600;
  frames(1);
  EXPECT_EQ(map->m_pLife->get(), 1);
  tap(stageOnScreen(map, 1));
  frames(1);
  EXPECT_EQ(map->m_nState, MapScene::kConfirm);
}

// A press only raises a flag on the button, which the map reads later. Flags that are not answered
// must be cleared, or they would open a confirmation nobody asked for once the dialog closes.
TEST_F(MapSceneTest, PressesMadeWhileADialogIsShownOrBeyondTheFirstAreDropped) {
  given({{"tutorial", 1}, {"foword_stage", 4}, {"life", 5}});
  MapScene* map = launch();
  ASSERT_EQ(message(map->m_pDialog), kStaminaHelp);
  // A stage pressed while the help is shown (its flag raised underneath the dialog).
  UIBtn* third = map->findStage(3)->button;
  // Calls the button's callback directly, so the flag is raised whether or not the dialog lets
  // touches through.
  third->callback(third, rt::ControlEvent::TouchUpInside);
  answer(map, 0);
  wait(0.6f);
  EXPECT_EQ(map->m_nState, MapScene::kIdle);
  EXPECT_EQ(map->m_pDialog, nullptr) << "closing the help opens no confirmation";

  // Two open stages pressed in one frame: the first of the map's records is asked, the other
  // forgotten.
  UIBtn* first = map->findStage(1)->button;
  UIBtn* fourth = map->findStage(4)->button;
  // Stage 4 is pressed before stage 1 to show that the order of the map's records decides, not the
  // order of the presses.
  fourth->callback(fourth, rt::ControlEvent::TouchUpInside);
  first->callback(first, rt::ControlEvent::TouchUpInside);
  int asked = 0;
  // Finds which of the two comes first in the records, so the test does not depend on how the map
  // file orders its tiles.
  for (int i = 0; i < map->m_stages.m_nNum && asked == 0; ++i) {
    const int stage = map->m_stages.m_pBuf[i].stage;
    if (stage == 1 || stage == 4) asked = stage;
  }
  const UIBtn* other = asked == 1 ? fourth : first;
  frames(1);
  EXPECT_EQ(map->m_nSelect, asked);
  EXPECT_FALSE(other->m_bSelect);
  answer(map, 1);
  wait(0.6f);
  EXPECT_EQ(map->m_nState, MapScene::kIdle);
  EXPECT_EQ(map->m_pDialog, nullptr) << "no second confirmation follows";
}

// The map is drawn at scale 4, so the focus moves a quarter of the finger's way and in the
// opposite direction, while what is drawn stays under the finger.
TEST_F(MapSceneTest, TheMapFollowsAFingerFromAnywhereAndStopsAtTheBounds) {
  given({{"tutorial", 2}, {"foword_stage", 1}, {"life", 5}});
  MapScene* map = launch();
  const rt::Vec2 focus = map->m_pInput->getFocus();
  EXPECT_EQ(focus, map->findStage(1)->button->getParent()->getPosition())
      << "the map opens on the cursor's stage";
  EXPECT_FLOAT_EQ(map->m_pInput->getMapScale(), 4.0f);

  // Starting on stage 1's button: the map moves with the finger and no confirmation opens.
  const rt::Vec2 on = stageOnScreen(map, 1);
  // The finger travels (-40, -60) in all. Divided by 4 and reversed, that moves the focus by (10,
  // 15), and on the screen the button moves the full 40 and 60.
  drag(on, {on + rt::Vec2(-10, -20), on + rt::Vec2(-40, -60)});
  frames(2);
  EXPECT_EQ(map->m_pInput->getFocus(), focus + rt::Vec2(10, 15));
  EXPECT_NEAR(stageOnScreen(map, 1).x, on.x - 40, 0.01f);
  EXPECT_NEAR(stageOnScreen(map, 1).y, on.y - 60, 0.01f);
  EXPECT_EQ(map->m_nState, MapScene::kIdle);
  EXPECT_EQ(map->m_pDialog, nullptr);

  // Far beyond the upper right corner: the focus stops at x 900, y 870.
  drag({100, 1000}, {{-900, -900}, {-2000, -2000}, {-4000, -3500}});
  EXPECT_EQ(map->m_pInput->getFocus(), rt::Vec2(900, 870));
  // Back by (3500, 3200), so the focus would go from (900, 870) to (25, 70). It stops at the lower
  // limits, 80 and 120.
  drag({500, 300}, {{4000, 3500}});
  EXPECT_EQ(map->m_pInput->getFocus(), rt::Vec2(80, 120));
  EXPECT_EQ(map->m_pDialog, nullptr);
}

TEST_F(MapSceneTest, EveryStageCanBeBroughtOnScreenAndTapped) {
  given({{"tutorial", 2}, {"foword_stage", 20}, {"life", 5}});
  MapScene* map = launch();
  ASSERT_EQ(map->m_stages.m_nNum, 20);
  const rt::Rect screen(0, 0, 640, 1136);
  for (int stage = 1; stage <= 20; ++stage) {
    // Near the edges of the map the focus is held at its bounds, so the stage may end up away from
    // the middle; what counts is that it is wholly visible.
    bringOnScreen(map, stage);
    UIBtn* button = map->findStage(stage)->button;
    const rt::Size size = button->getContentSize();
    // Two opposite corners are enough: if both lie on the screen, so does an upright button
    // between them.
    const rt::Vec2 low = button->convertToWorldSpace(rt::Vec2(0, 0));
    const rt::Vec2 high = button->convertToWorldSpace(rt::Vec2(size.width, size.height));
    EXPECT_TRUE(screen.containsPoint(low) && screen.containsPoint(high))
        << "stage " << stage << " (" << low.x << "," << low.y << ")-(" << high.x << "," << high.y
        << ")";
    // Hit where it is drawn and under no menu item: the press reaches the button. (The
    // flag is lowered again before the map would ask about it; the asking is tested above.)
    tap(centreOf(button));
    // Reading with true also takes the press back, so no confirmation opens to cover the next
    // stage of the loop.
    EXPECT_TRUE(button->isSelect(true)) << "stage " << stage;
  }
}

TEST_F(MapSceneTest, TileIdsThatAreNoStageAreSkipped) {
  // Must live until the map has been loaded from it. The stream below is a temporary, closed at
  // the end of its statement, so the file is complete before launch reads it.
  TempFolder folder;
  // A small map of the same tiles: stages 1 and 2, and 21, 25 where no stage can be.
  std::ofstream(folder.file("japan00.tmx"))
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" "
         "width=\"4\" height=\"2\" tilewidth=\"16\" tileheight=\"16\">\n"
         " <tileset firstgid=\"1\" name=\"16px\" tilewidth=\"16\" tileheight=\"16\" "
         "tilecount=\"32\" columns=\"16\">\n"
         "  <image source=\"16px.png\" width=\"256\" height=\"32\"/>\n </tileset>\n"
         " <layer id=\"1\" name=\"object\" width=\"4\" height=\"2\">\n"
         "  <data encoding=\"csv\">\n0,1,21,0,\n25,0,0,2\n</data>\n </layer>\n</map>\n";
  std::vector<std::string> paths = rt::FileUtils::getInstance()->getSearchPaths();
  // Put in front, so that this japan00.tmx is found before the real map of the same name, while
  // the other files still come from the usual paths.
  paths.insert(paths.begin(), folder.path());
  rt::FileUtils::getInstance()->setSearchPaths(paths);
  given({{"tutorial", 2}, {"foword_stage", 2}});
  LogCapture log;
  MapScene* map = launch();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->m_stages.m_nNum, 2);
  EXPECT_EQ(map->m_stages.m_pBuf[0].stage, 1);
  EXPECT_EQ(map->m_stages.m_pBuf[1].stage, 2);
  EXPECT_EQ(map->findStage(2)->state, MapScene::kCurrent);
  // Positions are column and row counted from 0: 21 is the third tile of the first row, (2, 0),
  // and 25 the first of the second row, (0, 1).
  int skipped = 0;
  for (const std::string& line : log.lines)
    skipped += line == "map: tile 21 at (2, 0) is no stage; skipped" ||
               line == "map: tile 25 at (0, 1) is no stage; skipped";
  EXPECT_EQ(skipped, 2);
}

TEST_F(MapSceneTest, TheMenuLeadsToTheTitleAndTheOptions) {
  given({{"tutorial", 2}, {"foword_stage", 1}});
  // Item 1, the ranking, does not simply change the scene and has its own test. Each round starts
  // from a new map because the round before ended on another screen.
  for (int item : {0, 2}) {
    MapScene* map = revisit();
    ASSERT_EQ(map->m_pMenu->getChildrenCount(), 3u);
    tap(centreOf(map->m_pMenu->getChildren()[item]));
    wait(0.7f);  // the 0.5 s fade
    rt::Scene* now = director().getRunningScene();
    const bool opened = item == 0 ? dynamic_cast<TitleScene*>(now) != nullptr
                                  : dynamic_cast<OptionScene*>(now) != nullptr;
    EXPECT_TRUE(opened) << "item " << item;
  }
}

TEST_F(MapSceneTest, TheRankingAsksForANameOnlyWhenItHasNone) {
  given({{"tutorial", 2}, {"foword_stage", 1}});
  MapScene* map = launch();
  ASSERT_EQ(map->m_pMenu->getChildrenCount(), 3u);
  rt::Node* ranking = map->m_pMenu->getChildren()[1];
  // The name entry is added as the last child of the map, so it is found with back(), and the
  // count shows when it has come and gone.
  const size_t before = map->getChildrenCount();
  tap(centreOf(ranking));
  frames(1);
  ASSERT_EQ(map->getChildrenCount(), before + 1);
  auto* entry = dynamic_cast<UIEdit*>(map->getChildren().back());
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(map->m_pMenu->isVisible());
  wait(0.5f);
  entry->m_pEditBox->setText("ナナシ");
  // Started just before the press, so the single expected call can only come from this button.
  LogCapture log;
  tap(centreOf(entry->m_buttons.m_pBuf[0]));  // 決定
  frames(1);
  EXPECT_TRUE(map->m_pMenu->isVisible());
  EXPECT_EQ(map->getChildrenCount(), before);
  EXPECT_EQ(rt::UserDefaults::getInstance()->getString("EditName"), "ナナシ");
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "call updateUserName"), 1);

  tap(centreOf(ranking));  // a name is stored: no entry
  frames(1);
  EXPECT_EQ(map->getChildrenCount(), before);
  EXPECT_TRUE(map->m_pMenu->isVisible());
  // The Java side refuses the name: it is forgotten.
  int refused = -1;
  // Plays the answer of the Java side by hand; the result is passed through a pointer.
  map->updatedRankingName(&refused);
  EXPECT_EQ(rt::UserDefaults::getInstance()->getString("EditName"), "");
  EXPECT_EQ(map->m_nState, MapScene::kIdle) << "no stage was asked for through the entry";
}

// A mouse in a hidden window: a drag that starts on a stage moves the map and opens nothing,
// a click on it asks for the game.
TEST_F(MapSceneTest, AMouseDragIsAFingerDrag) {
  given({{"tutorial", 2}, {"foword_stage", 1}, {"life", 5}});
  MapScene* map = launch();
  const Uint32 window = SDL_GetWindowID(director().getWindow());
  auto push = [&](Uint32 type, rt::Vec2 design) {
    // The map works in design coordinates but SDL reports window ones, so each point is converted
    // before it is put into an event.
    const rt::Vec2 at = director().convertDesignToWindow(design);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = window;
      e.motion.state = SDL_BUTTON_LMASK;
      e.motion.x = int(at.x);
      e.motion.y = int(at.y);
    } else {
      e.button.windowID = window;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = int(at.x);
      e.button.y = int(at.y);
    }
    SDL_PushEvent(&e);
    // One frame per event, so that press, moves and release are handled one after another, as with
    // a real mouse.
    frames(1);
  };
  const rt::Vec2 focus = map->m_pInput->getFocus();
  const rt::Vec2 on = stageOnScreen(map, 1);
  push(SDL_MOUSEBUTTONDOWN, on);
  push(SDL_MOUSEMOTION, on + rt::Vec2(-20, -40));
  push(SDL_MOUSEMOTION, on + rt::Vec2(-80, -120));
  push(SDL_MOUSEBUTTONUP, on + rt::Vec2(-80, -120));
  frames(2);
  // The way of (-80, -120) gives (20, 30) at scale 4. Whole window pixels lose a little, and the
  // tolerance of 0.6 allows for 2.4 design units.
  const rt::Vec2 moved = map->m_pInput->getFocus() - focus;
  EXPECT_NEAR(moved.x, 20, 0.6f) << "a quarter of the mouse's way, the other way round";
  EXPECT_NEAR(moved.y, 30, 0.6f);
  EXPECT_EQ(map->m_pDialog, nullptr);

  // Read again, because the drag has moved the map and the old point no longer lies on the button.
  const rt::Vec2 now = stageOnScreen(map, 1);
  push(SDL_MOUSEBUTTONDOWN, now);
  push(SDL_MOUSEBUTTONUP, now);
  frames(1);
  EXPECT_EQ(map->m_nState, MapScene::kConfirm);
  EXPECT_EQ(map->m_nSelect, 1);
}

}  // namespace
