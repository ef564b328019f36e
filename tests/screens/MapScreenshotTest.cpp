// Screenshots of the stage map and the lifetime Meijin list, written to the build folder's
// "screenshots" to be looked at; each checks the picture is the screen and not a blank.
#include <gtest/gtest.h>

#include "Layer/LegendListLayer.h"
#include "progression/Life.h"
#include "progression/SaveParam.h"
#include "screens/MapScene.h"
#include "screens/TitleScene.h"
#include "support/AppFixture.h"
#include "ui/UIBtn.h"
#include "ui/UIDialog.h"

namespace {

constexpr int64_t kNow = 1'900'000'000;
// The time stands still, so the gauge and its countdown look the same in the pictures of every
// run.
int64_t FixedClock() { return kNow; }

class MapScreenshotTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    saved_ = Life::s_pWallClock;
    Life::s_pWallClock = &FixedClock;
  }
  void TearDown() override {
    Life::s_pWallClock = saved_;
    AppTest::TearDown();
  }
  static void given(std::initializer_list<std::pair<const char*, int>> keys) {
    for (const auto& [key, value] : keys) SaveParam::getInstance()->set(key, value);
    SaveParam::getInstance()->save();
  }
  MapScene* launch() {
    MapScene* map = MapScene::create();
    EXPECT_NE(map, nullptr);
    if (map) director().runWithScene(map);
    // Half a second at 60 frames per second, to let an opening dialog finish its animation before
    // the picture is taken.
    frames(30);
    return map;
  }
  Life::WallClock saved_ = nullptr;
};

TEST_F(MapScreenshotTest, TheWelcome) {
  MapScene* map = launch();
  ASSERT_NE(map->m_pDialog, nullptr);
  // A blank picture would have a single colour, so more than 20 shows that something was drawn.
  EXPECT_GT(shootAndCountColours("map-welcome.png"), 20);
}

TEST_F(MapScreenshotTest, TheIdleMapWithTheGaugeAndAConfirmation) {
  given({{"tutorial", 2}, {"foword_stage", 7}, {"life", 5}});
  MapScene* map = launch();
  // Two of five points are taken, so the picture shows a gauge that is partly empty and
  // recovering.
  map->m_pLife->dec(true);
  map->m_pLife->dec(true);
  frames(2);
  EXPECT_GT(shootAndCountColours("map-idle.png"), 20);

  const MapScene::STAGE* stage = map->findStage(5);
  ASSERT_NE(stage, nullptr);
  // Presses through the callback, so stage 5 need not be on the screen; the frames after it open
  // the dialog.
  stage->button->callback(stage->button, rt::ControlEvent::TouchUpInside);
  frames(30);
  ASSERT_EQ(map->m_nState, MapScene::kConfirm);
  EXPECT_GT(shootAndCountColours("map-confirm.png"), 20);
}

TEST_F(MapScreenshotTest, TheLegendListOverTheTitle) {
  TitleScene* title = TitleScene::create();
  ASSERT_NE(title, nullptr);
  director().runWithScene(title);
  LegendListLayer* legend = LegendListLayer::create("legend.json", "%d期");
  ASSERT_NE(legend, nullptr);
  // The list has to be attached before touchLegend, which is what brings it up over the title.
  title->attachLegend(legend);
  title->touchLegend();
  frames(5);
  EXPECT_GT(shootAndCountColours("title-legend.png"), 20);
}

}  // namespace
