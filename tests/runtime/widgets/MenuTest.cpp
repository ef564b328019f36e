// Menus driven by injected touches: which item fires, when, and when none may.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "runtime/render/Label.h"
#include "runtime/render/Sprite.h"
#include "runtime/widgets/Menu.h"

namespace rt::testing {
namespace {

class MenuTest : public WidgetTest {
 protected:
  // Two image items 200 x 60 side by side around (320, 568): "a" spans x 115-315 and "b"
  // x 325-525 with the default padding of 5 between them.
  Menu* twoItems() {
    auto record = [this](const char* name) {
      return [this, name](Ref*) { fired.push_back(name); };
    };
    a = MenuItemImage::create("item.png", "item_on.png", record("a"));
    b = MenuItemImage::create("item.png", record("b"));
    Menu* menu = Menu::create({a, b});
    menu->alignItemsHorizontally();
    scene_->addChild(menu);
    return menu;
  }
  std::vector<std::string> fired;
  MenuItemImage* a = nullptr;
  MenuItemImage* b = nullptr;
};

TEST_F(MenuTest, TheItemUnderTheReleasedTouchFiresOnceAndADragThatLeavesFiresNothing) {
  twoItems();
  struct Case {
    const char* what;
    Vec2 from;
    std::vector<Vec2> path;
    std::vector<std::string> fired;
  };
  const Case cases[] = {
      {"a tap on a", {215, 568}, {}, {"a"}},
      {"a tap on b", {425, 568}, {}, {"b"}},
      {"a tap between them", {320, 568}, {}, {}},
      {"a tap above them", {215, 640}, {}, {}},
      {"a drag off a into empty space", {215, 568}, {{215, 620}, {215, 700}}, {}},
      {"a drag off a and back", {215, 568}, {{215, 700}, {220, 570}}, {"a"}},
      {"a drag from a onto b", {215, 568}, {{300, 568}, {425, 568}}, {"b"}},
  };
  for (const Case& c : cases) {
    fired.clear();
    touches().touchBegan(1, c.from);
    for (Vec2 p : c.path) touches().touchMoved(1, p);
    touches().touchEnded(1, c.path.empty() ? c.from : c.path.back());
    EXPECT_EQ(fired, c.fired) << c.what;
    EXPECT_FALSE(a->isSelected() || b->isSelected()) << c.what;
  }
  // Only one touch at a time: a second finger on b while the first holds a is not taken.
  fired.clear();
  touches().touchBegan(1, {215, 568});
  touches().touchBegan(2, {425, 568});
  touches().touchEnded(2, {425, 568});
  touches().touchEnded(1, {215, 568});
  EXPECT_EQ(fired, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, ItemsAlignAroundTheMenuWithTheirPadding) {
  MenuItemImage* top = MenuItemImage::create("item.png", nullptr);      // 200 x 60
  MenuItemImage* bottom = MenuItemImage::create("small.png", nullptr);  // 80 x 40
  Menu* menu = Menu::create({top, bottom});
  menu->setPosition(320, 468);
  menu->alignItemsVerticallyWithPadding(10);
  // 60 + 10 + 40 = 110 high, centred on the menu's origin, first item on top.
  EXPECT_EQ(top->getPosition(), Vec2(0, 25));
  EXPECT_EQ(bottom->getPosition(), Vec2(0, -35));
  menu->alignItemsHorizontallyWithPadding(20);
  // 200 + 20 + 80 = 300 wide.
  EXPECT_EQ(top->getPosition(), Vec2(-50, 0));
  EXPECT_EQ(bottom->getPosition(), Vec2(110, 0));
  scene_->addChild(menu);
  // Taps land on the items where they now stand, in world space.
  int hits = 0;
  bottom->setCallback([&](Ref*) { ++hits; });
  tap({320 + 110 + 35, 468 + 15});
  tap({320 + 110 + 45, 468});  // just beyond its right edge
  EXPECT_EQ(hits, 1);
}

TEST_F(MenuTest, AnImageItemShowsItsPressedPictureAndTakesANewNormalOne) {
  twoItems();
  touches().touchBegan(1, {215, 568});
  EXPECT_TRUE(a->getSelectedImage()->isVisible());
  EXPECT_FALSE(a->getNormalImage()->isVisible());
  touches().touchEnded(1, {215, 568});
  EXPECT_TRUE(a->getNormalImage()->isVisible());
  EXPECT_FALSE(a->getSelectedImage()->isVisible());

  // One picture serving both states stays shown, darkened while pressed.
  touches().touchBegan(1, {425, 568});
  EXPECT_EQ(b->getSelectedImage(), nullptr);
  EXPECT_TRUE(b->getNormalImage()->isVisible());
  EXPECT_NE(b->getNormalImage()->getColor(), Color3B::WHITE);
  touches().touchEnded(1, {425, 568});
  EXPECT_EQ(b->getNormalImage()->getColor(), Color3B::WHITE);

  // A switch shows its state by a new normal picture; the item takes its size and still fires.
  b->setNormalImage(Sprite::create("small.png"));
  EXPECT_EQ(b->getContentSize(), Size(80, 40));
  EXPECT_EQ(b->getChildrenCount(), 1u);
  fired.clear();
  tap(b->convertToWorldSpace({40, 20}));
  EXPECT_EQ(fired, std::vector<std::string>{"b"});
  EXPECT_EQ(MenuItemImage::create("missing.png", nullptr), nullptr);
}

TEST_F(MenuTest, AHiddenMenuOrOneUnderAHiddenNodeTakesNoTouch) {
  Node* holder = Node::create();
  scene_->addChild(holder);
  int hits = 0;
  Menu* menu = Menu::create({MenuItemImage::create("item.png", [&](Ref*) { ++hits; })});
  holder->addChild(menu);
  tap({320, 568});
  EXPECT_EQ(hits, 1);
  holder->setVisible(false);
  tap({320, 568});
  EXPECT_EQ(hits, 1);
  holder->setVisible(true);
  menu->setVisible(false);
  tap({320, 568});
  menu->setVisible(true);
  menu->getChildren()[0]->setVisible(false);
  tap({320, 568});
  EXPECT_EQ(hits, 1);
  // Hidden while the finger is down: the release fires nothing.
  menu->getChildren()[0]->setVisible(true);
  touches().touchBegan(1, {320, 568});
  holder->setVisible(false);
  touches().touchEnded(1, {320, 568});
  EXPECT_EQ(hits, 1);
}

TEST_F(MenuTest, AMenuThatCallsBackToRemoveItselfLivesUntilTheFrameIsOver) {
  struct Watched : Menu {
    ~Watched() override { log->push_back("menu deleted"); }
    std::vector<std::string>* log = nullptr;
  };
  std::vector<std::string> log;
  Watched* menu = createAutoreleasedWith<Watched>([](Watched* m) { return m->initWithItems({}); });
  menu->log = &log;
  MenuItemLabel* item = MenuItemLabel::create("閉じる", 40, [&](Ref* sender) {
    log.push_back("fired");
    menu->removeFromParent();  // the last reference to the menu
    // The scene after this one, as a title menu does it.
    director().replaceScene(Scene::create());
    log.push_back(sender->getReferenceCount() > 0 ? "item alive" : "item gone");
  });
  ASSERT_NE(item, nullptr);
  menu->addChild(item);
  scene_->addChild(menu);
  frames(1);
  tap({320, 568});
  log.push_back("dispatch returned");
  frames(1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"fired", "item alive", "dispatch returned", "menu deleted"}));
}

}  // namespace
}  // namespace rt::testing
