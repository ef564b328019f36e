// The title with the list of lifetime Meijin attached as the debug menu attaches it, driven by
// taps: the list over the title in place of the menu, its close button bringing the menu back,
// and the menu's taps working again once the list is hidden.
#include <gtest/gtest.h>

#include "Layer/LegendListLayer.h"
#include "runtime/widgets/Menu.h"
#include "runtime/widgets/MenuItem.h"
#include "screens/DebugScene.h"
#include "screens/GameScene.h"
#include "screens/TitleScene.h"
#include "support/AppFixture.h"
#include "support/MatchCounter.h"

namespace {

class TitleLegendTest : public AppTest {
 protected:
  TitleScene* launch() {
    TitleScene* title = TitleScene::create();
    EXPECT_NE(title, nullptr);
    if (title) director().runWithScene(title);
    frames(1);
    return title;
  }
  // Every tap here is followed by a frame.
  void tap(rt::Vec2 at) {
    AppTest::tap(at);
    frames(1);
  }
  MatchCounter match_;
};

TEST_F(TitleLegendTest, TheListTakesTheMenusPlaceUntilItsCloseButton) {
  TitleScene* title = launch();
  LegendListLayer* legend = LegendListLayer::create("legend.json", "%d期");
  ASSERT_NE(legend, nullptr);
  title->attachLegend(legend);
  EXPECT_EQ(legend->getParent(), title);
  EXPECT_FALSE(legend->isShown()) << "attached hidden";
  EXPECT_TRUE(title->m_pMenu->isVisible());

  title->touchLegend();
  EXPECT_TRUE(legend->isShown());
  EXPECT_FALSE(title->m_pMenu->isVisible());
  EXPECT_TRUE(legend->m_pTableView->isVisible());
  // Shown, the list takes the taps meant for what lies under it.
  const rt::Vec2 firstItem = centreOf(title->m_pMenu->getChildren()[0]);
  tap(firstItem);
  EXPECT_EQ(MatchCounter::made, 0);

  ASSERT_FALSE(legend->m_pCloseMenu->getChildren().empty());
  tap(centreOf(legend->m_pCloseMenu->getChildren()[0]));
  EXPECT_FALSE(legend->isShown());
  EXPECT_TRUE(title->m_pMenu->isVisible());

  // Hidden, the list leaves the menu its taps.
  tap(firstItem);
  EXPECT_EQ(MatchCounter::made, 1);
  EXPECT_EQ(MatchCounter::lastStage, -1);
}

TEST_F(TitleLegendTest, TheDebugMenuOpensTheTitleWithTheListShown) {
  director().runWithScene(DebugScene::create());
  frames(1);
  rt::Menu* menu = nullptr;
  for (rt::Node* layer : director().getRunningScene()->getChildren())
    for (rt::Node* child : layer->getChildren())
      if (auto* m = dynamic_cast<rt::Menu*>(child)) menu = m;
  ASSERT_NE(menu, nullptr);
  auto* entry = dynamic_cast<rt::MenuItemLabel*>(menu->getChildren()[1]);
  ASSERT_NE(entry, nullptr);
  tap(centreOf(entry));
  frames(1);
  auto* title = dynamic_cast<TitleScene*>(director().getRunningScene());
  ASSERT_NE(title, nullptr);
  ASSERT_NE(title->m_pLegend, nullptr);
  EXPECT_TRUE(title->m_pLegend->isShown());
  EXPECT_GT(title->m_pLegend->recordCount(), 0);
  EXPECT_FALSE(title->m_pMenu->isVisible());
}

}  // namespace
