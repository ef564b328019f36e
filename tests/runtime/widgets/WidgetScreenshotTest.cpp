// Pictures of the widgets as the real renderer draws them, left in the build folder
// ("widgets/") to be looked at; each also checks a few pixels that show the fault it guards.
#include <gtest/gtest.h>

#include <string>

#include "WidgetFixture.h"
#include "runtime/render/Label.h"
#include "runtime/render/LayerColor.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Scale9Sprite.h"
#include "runtime/widgets/ControlButton.h"
#include "runtime/widgets/EditBox.h"
#include "runtime/widgets/Menu.h"
#include "runtime/widgets/TableView.h"

namespace rt::testing {
namespace {

constexpr const char* kFont = "rounded-mplus-1c-bold.ttf";

bool close(Color4B a, Color4B b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class WidgetScreenshot : public WidgetTest {
 protected:
  // Draws a frame, keeps the picture and answers the colour under a design point of it.
  Color4B drawAndShoot(const std::string& name, Vec2 probe) {
    frames(1);
    EXPECT_TRUE(director().saveScreenshot(shot(name)));
    Renderer* renderer = director().getRenderer();
    renderer->beginFrame({0, 0, 0, 255});
    director().getRunningScene()->visit(*renderer, glm::mat3(1.f));
    Color4B c = renderer->readPixel(probe);
    renderer->endFrame();
    return c;
  }
};

TEST_F(WidgetScreenshot, AMenuOfImageAndTextItems) {
  scene_->addChild(LayerColor::create({222, 184, 135, 255}));
  Menu* menu = Menu::create({MenuItemImage::create("item.png", "item_on.png", nullptr),
                             MenuItemImage::create("item.png", nullptr),
                             MenuItemLabel::create("COM対局", 40, nullptr)});
  menu->alignItemsVerticallyWithPadding(20);
  scene_->addChild(menu);
  // The top item pressed shows its selected picture.
  touches().touchBegan(1, {320, 568 + 80});
  Color4B pressed = drawAndShoot("menu.png", {320, 568 + 80});
  touches().touchEnded(1, {0, 0});
  EXPECT_TRUE(close(pressed, {250, 200, 40, 255})) << int(pressed.r) << "," << int(pressed.g);
}

TEST_F(WidgetScreenshot, ADialogLikeNineSliceWithAnOutlinedButtonAndAnEditBox) {
  scene_->addChild(LayerColor::create({60, 110, 60, 255}));
  Scale9Sprite* frame = Scale9Sprite::create("dialog.png", Rect(), Rect(10, 10, 44, 44));
  frame->setPreferredSize({450, 300});
  frame->setPosition(320, 568);
  scene_->addChild(frame);
  Label* message = Label::createWithTTF("名前を入力してください", kFont, 26);
  message->setPosition(225, 260);
  frame->addChild(message);
  EditBox* box =
      EditBox::create({350, 64}, Scale9Sprite::create("button.png", Rect(), Rect(10, 10, 44, 44)));
  box->setPosition(225, 170);
  box->setPlaceholder("名前");
  box->setText("羽生善治");
  frame->addChild(box);
  ControlButton* ok =
      ControlButton::create(Label::createWithTTF("決定", kFont, 30),
                            Scale9Sprite::create("button.png", Rect(), Rect(10, 10, 44, 44)));
  ok->setPreferredSize({ok->getTitleLabel()->getContentSize().width + 60,
                        ok->getTitleLabel()->getContentSize().height + 30});
  ok->setTitleOutline(Color3B::BLACK, 4);
  ok->setPosition(225, 60);
  frame->addChild(ok);
  // The dialog's corners keep their width: the 3-pixel light border sits on the frame's edge.
  Color4B edge = drawAndShoot("dialog.png", {320 - 225 + 1, 568});
  EXPECT_TRUE(close(edge, {230, 230, 250, 255})) << int(edge.r) << "," << int(edge.g);

  // A text too long for the box is cut at the box's edge, not drawn over the dialog.
  box->setText("WWWWWWWWWWWWWWWWWWWWWW");
  ASSERT_GT(box->getTextLabel()->getContentSize().width, 400);
  frames(1);
  ASSERT_TRUE(director().saveScreenshot(shot("dialog-long-name.png")));
  Renderer* renderer = director().getRenderer();
  renderer->beginFrame({0, 0, 0, 255});
  scene_->visit(*renderer, glm::mat3(1.f));
  int white = 0;
  for (float x = 320 + 175 + 2; x < 320 + 225 - 4; x += 1) {
    Color4B c = renderer->readPixel({x, 568 - 150 + 170});  // the box's middle row
    white += c.r > 200 && c.g > 200 && c.b > 200;
  }
  renderer->endFrame();
  EXPECT_EQ(white, 0) << "text drawn right of the box";
}

class Names : public TableViewDataSource {
 public:
  size_t numberOfCellsInTableView(TableView*) override { return 30; }
  Size cellSizeForTable(TableView*) override { return {600, 48}; }
  TableViewCell* tableCellAtIndex(TableView* table, size_t idx) override {
    TableViewCell* cell = table->dequeueCell();
    if (!cell) {
      cell = TableViewCell::create();
      cell->addChild(LayerColor::create({150, 100, 50, 255}, 600, 46), 0, 1);
      Label* label = Label::createWithTTF("", kFont, 30);
      label->setAnchorPoint({0, 0});
      label->setPosition(50, 6);
      cell->addChild(label, 1, 2);
    }
    static_cast<Label*>(cell->getChildByTag(2))
        ->setString(std::to_string(idx + 1) + "位  名人 " + std::to_string(1000 - idx));
    return cell;
  }
};

TEST_F(WidgetScreenshot, ATableViewScrolledHalfACellIsClippedToItsView) {
  scene_->addChild(LayerColor::create({20, 20, 60, 255}));
  Names names;
  TableView* table = TableView::create(&names, {600, 620});
  table->setPosition(20, 250);
  scene_->addChild(table);
  table->setContentOffset(table->getContentOffset() + 24);  // half a cell up past the top
  // A cell straddles the view's bottom edge: what lies below the view is not drawn.
  Color4B below = drawAndShoot("table.png", {320, 240});
  EXPECT_TRUE(close(below, {20, 20, 60, 255})) << int(below.r) << "," << int(below.g);
  Color4B inside = drawAndShoot("table.png", {320, 255});
  EXPECT_TRUE(close(inside, {150, 100, 50, 255})) << int(inside.r) << "," << int(inside.g);
}

}  // namespace
}  // namespace rt::testing
