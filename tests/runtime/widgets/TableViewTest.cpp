// The table view over a list of forty ranked names: cells made once and reused, the right
// texts after any scroll, drag clamped at both ends, the wheel, taps and touch priority.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "runtime/render/Label.h"
#include "runtime/render/LayerColor.h"
#include "runtime/render/Scale9Sprite.h"
#include "runtime/widgets/ControlButton.h"
#include "runtime/widgets/TableView.h"

namespace rt::testing {
namespace {

constexpr int kTextTag = 113;

// Rows of 600 x 48 whose label reads "row N".
class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  explicit Rows(size_t count) : count(count) {}
  size_t numberOfCellsInTableView(TableView*) override { return count; }
  Size cellSizeForTable(TableView*) override { return {600, 48}; }
  TableViewCell* tableCellAtIndex(TableView* table, size_t idx) override {
    std::string text = "row " + std::to_string(idx);
    if (TableViewCell* cell = table->dequeueCell()) {
      static_cast<Label*>(cell->getChildByTag(kTextTag))->setString(text);
      return cell;
    }
    ++made;
    TableViewCell* cell = TableViewCell::create();
    Color4B shade = idx % 2 ? Color4B(120, 80, 40, 255) : Color4B(160, 110, 60, 255);
    cell->addChild(LayerColor::create(shade, 600, 46));
    Label* label = Label::createWithTTF(text, "rounded-mplus-1c-bold.ttf", 30);
    label->setAnchorPoint({0, 0});
    label->setPosition(50, 6);
    cell->addChild(label, 1, kTextTag);
    return cell;
  }
  void tableCellTouched(TableView*, TableViewCell* cell) override {
    touched.push_back(int(cell->getIdx()));
  }
  void scrollViewDidScroll(TableView*) override { ++scrolls; }

  size_t count;
  int made = 0, scrolls = 0;
  std::vector<int> touched;
};

class TableViewTest : public WidgetTest {
 protected:
  // As the list of lifetime titles lays out: 600 x 620 at (20, 250).
  TableView* list(Rows& rows) {
    TableView* table = TableView::create(&rows, {600, 620});
    table->setDelegate(&rows);
    table->setPosition(20, 250);
    scene_->addChild(table, 4);
    return table;
  }
  // Every cell in view shows its own row, at its own place, from the top down.
  static void expectRowsInPlace(TableView* table) {
    for (TableViewCell* cell : table->getVisibleCells()) {
      auto* label = static_cast<Label*>(cell->getChildByTag(kTextTag));
      EXPECT_EQ(label->getString(), "row " + std::to_string(cell->getIdx()));
      float top = cell->convertToWorldSpace({0, 48}).y;
      EXPECT_FLOAT_EQ(top, 250 + 620 - 48.f * cell->getIdx() + table->getContentOffset() -
                               table->minContainerOffset());
    }
  }
};

TEST_F(TableViewTest, CellsFillTopDownAndAreReusedWithTheRightTextsAfterScrolling) {
  Rows rows(40);
  TableView* table = list(rows);
  // 620 / 48: rows 0 to 12 are in view, the top one at the view's top edge.
  EXPECT_EQ(table->getVisibleCellCount(), 13u);
  ASSERT_NE(table->cellAtIndex(0), nullptr);
  EXPECT_FLOAT_EQ(table->cellAtIndex(0)->convertToWorldSpace({0, 48}).y, 870);
  EXPECT_EQ(table->cellAtIndex(13), nullptr);
  expectRowsInPlace(table);

  // Drag the list up by 500 in steps, as a finger does.
  Vec2 at(320, 400);
  touches().touchBegan(1, at);
  for (int i = 0; i < 10; ++i) touches().touchMoved(1, at = at + Vec2(0, 50));
  touches().touchEnded(1, at);
  EXPECT_FLOAT_EQ(table->getContentOffset(), table->minContainerOffset() + 500);
  EXPECT_EQ(table->cellAtIndex(0), nullptr);
  EXPECT_NE(table->cellAtIndex(10), nullptr);
  EXPECT_NE(table->cellAtIndex(23), nullptr);
  expectRowsInPlace(table);
  // Cells that left were filled again for the rows that came in: never more than a
  // screenful and one.
  EXPECT_LE(rows.made, 14);
  EXPECT_GT(rows.scrolls, 0);
  EXPECT_TRUE(rows.touched.empty());  // a drag touches no cell
}

TEST_F(TableViewTest, ADragStopsAtBothEndsOfTheList) {
  Rows rows(40);
  TableView* table = list(rows);
  const float top = table->minContainerOffset();  // 620 - 40 * 48
  EXPECT_FLOAT_EQ(top, 620 - 1920);
  drag({320, 600}, {{320, 500}, {320, 300}});  // downwards at the top: nothing moves
  EXPECT_FLOAT_EQ(table->getContentOffset(), top);
  drag({320, 260}, {{320, 700}, {320, 860}});
  drag({320, 260}, {{320, 700}, {320, 860}});
  drag({320, 260}, {{320, 700}, {320, 860}});
  drag({320, 260}, {{320, 700}, {320, 860}});
  EXPECT_FLOAT_EQ(table->getContentOffset(), table->maxContainerOffset());
  EXPECT_FLOAT_EQ(table->getContentOffset(), 0);
  EXPECT_NE(table->cellAtIndex(39), nullptr);
  expectRowsInPlace(table);
  // A list shorter than its view stays at the top and does not move.
  Rows few(3);
  TableView* shortList = TableView::create(&few, {600, 620});
  EXPECT_FLOAT_EQ(shortList->getContentOffset(), 620 - 144);
  shortList->setContentOffset(0);
  EXPECT_FLOAT_EQ(shortList->getContentOffset(), 620 - 144);
  EXPECT_EQ(shortList->getVisibleCellCount(), 3u);
}

TEST_F(TableViewTest, TheMouseWheelScrollsTheListUnderThePointerOnly) {
  Rows rows(40);
  TableView* table = list(rows);
  const float top = table->getContentOffset();
  auto wheel = [](int notches, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.preciseY = float(notches);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    SDL_PushEvent(&e);
  };
  // Towards the user (negative) moves down the list; window y 700 is design y 436.
  wheel(-3, 320, 700);
  frames(1);
  EXPECT_FLOAT_EQ(table->getContentOffset(), top + 3 * TableView::kWheelStep);
  expectRowsInPlace(table);
  wheel(1, 320, 700);
  frames(1);
  EXPECT_FLOAT_EQ(table->getContentOffset(), top + 2 * TableView::kWheelStep);
  wheel(10, 320, 700);  // past the top: clamped
  frames(1);
  EXPECT_FLOAT_EQ(table->getContentOffset(), top);
  wheel(-3, 320, 100);  // below the list (design y 1036)
  frames(1);
  EXPECT_FLOAT_EQ(table->getContentOffset(), top);
  table->setVisible(false);
  wheel(-3, 320, 700);
  frames(1);
  EXPECT_FLOAT_EQ(table->getContentOffset(), top);
}

TEST_F(TableViewTest, ATapTouchesTheCellUnderItAndTheListTakesItOverWhatLiesBeneath) {
  Label* title = Label::createWithTTF("下", "rounded-mplus-1c-bold.ttf", 30);
  ControlButton* beneath = ControlButton::create(title, Scale9Sprite::create("button.png"));
  beneath->setPosition(320, 800);
  int presses = 0;
  beneath->addHandler(ControlEvent::TouchUpInside, [&](Ref*, ControlEvent) { ++presses; });
  scene_->addChild(beneath, 1);
  frames(1);
  Rows rows(40);
  TableView* table = list(rows);
  tap({320, 800});  // row 1 spans design y 774 - 822
  tap({320, 860});  // row 0
  EXPECT_EQ(rows.touched, (std::vector<int>{1, 0}));
  EXPECT_EQ(presses, 0);
  // Scrolled by 100, the same point is row 3.
  drag({320, 400}, {{320, 450}, {320, 500}});
  tap({320, 800});
  EXPECT_EQ(rows.touched.back(), 3);
  // Hidden, the list lets the button have its touch.
  table->setVisible(false);
  tap({320, 800});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(rows.touched.size(), 3u);
}

TEST_F(TableViewTest, ReloadingFillsCellsForTheNewCountAndStartsAtTheTop) {
  Rows rows(40);
  TableView* table = list(rows);
  drag({320, 300}, {{320, 400}, {320, 800}});
  rows.count = 5;
  table->reloadData();
  EXPECT_EQ(table->getVisibleCellCount(), 5u);
  EXPECT_FLOAT_EQ(table->getContentOffset(), 620 - 5 * 48);
  expectRowsInPlace(table);
  rows.count = 0;
  table->reloadData();
  EXPECT_EQ(table->getVisibleCellCount(), 0u);
  tap({320, 860});
  EXPECT_TRUE(rows.touched.empty());
}

}  // namespace
}  // namespace rt::testing
