// The control button under injected touches: where it is hit, when it fires, what it lets
// through to the layers beneath, and that it survives being removed by its own handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "runtime/input/GestureLayer.h"
#include "runtime/render/Label.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Scale9Sprite.h"
#include "runtime/widgets/ControlButton.h"

namespace rt::testing {
namespace {

ControlButton* makeButton(const std::string& title, float fontSize = 40) {
  Label* label = Label::createWithTTF(title, "rounded-mplus-1c-bold.ttf", fontSize);
  Scale9Sprite* background = Scale9Sprite::create("button.png", Rect(), Rect(10, 10, 44, 44));
  return ControlButton::create(label, background);
}

// Counts what a drag does to the layer beneath the buttons.
class MapLayer : public GestureLayer {
 public:
  static MapLayer* create() { return createAutoreleased<MapLayer>(); }
  void touchesBegan(const std::vector<Touch*>&) override { ++began; }
  void touchesMoved(const std::vector<Touch*>&) override { ++moved; }
  void touchesEnded(const std::vector<Touch*>&) override { ++ended; }
  int began = 0, moved = 0, ended = 0;
};

class ControlButtonTest : public WidgetTest {
 protected:
  ControlButton* place(ControlButton* button, Node* parent, Vec2 at) {
    button->setPosition(at);
    button->addHandler(ControlEvent::TouchUpInside, [this](Ref*, ControlEvent) { ++presses; });
    parent->addChild(button);
    return button;
  }
  int presses = 0;
};

TEST_F(ControlButtonTest, TheBackgroundTakesThePreferredSizeAndTheTitleSitsInItsMiddle) {
  ControlButton* button = makeButton("決定");
  ASSERT_NE(button, nullptr);
  Size title = button->getTitleLabel()->getContentSize();
  // Without a preferred size the background hugs the title and its margins.
  EXPECT_EQ(button->getContentSize(), Size(title.width + 2 * ControlButton::kMarginX,
                                           title.height + 2 * ControlButton::kMarginY));
  button->setPreferredSize({title.width + 60, title.height + 30});
  EXPECT_EQ(button->getContentSize(), Size(title.width + 60, title.height + 30));
  EXPECT_EQ(button->getBackground()->getPreferredSize(), button->getContentSize());
  EXPECT_EQ(button->getTitleLabel()->getPosition(),
            Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
  // A preferred size smaller than the title still shows the whole title.
  button->setPreferredSize({10, 10});
  EXPECT_GE(button->getContentSize().width, title.width);
  EXPECT_EQ(makeButton("x")->getPreferredSize(), Size());
}

TEST_F(ControlButtonTest, ItHighlightsWhilePressedAndFiresOnReleaseInside) {
  ControlButton* button = place(makeButton("はい"), scene_, {320, 568});
  button->setTitleColorForState({255, 220, 0}, Control::State::Highlighted);
  std::vector<ControlEvent> events;
  button->addHandler(ControlEvent::TouchDown | ControlEvent::DragExit | ControlEvent::DragEnter |
                         ControlEvent::TouchUpOutside,
                     [&](Ref*, ControlEvent e) { events.push_back(e); });
  touches().touchBegan(1, {320, 568});
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_EQ(button->getTitleLabel()->getColor(), Color3B(255, 220, 0));
  EXPECT_EQ(button->getBackground()->getColor(), ControlButton::kPressedTint);
  touches().touchEnded(1, {320, 568});
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(button->getTitleLabel()->getColor(), Color3B::WHITE);
  EXPECT_EQ(presses, 1);

  // Sliding off the edge (within the tap slop) and lifting outside fires no press.
  float half = button->getContentSize().width / 2;
  events.clear();
  drag({320 + half - 4, 568}, {{320 + half + 4, 568}});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(events, (std::vector<ControlEvent>{ControlEvent::TouchDown, ControlEvent::DragExit,
                                               ControlEvent::TouchUpOutside}));
  button->setEnabled(false);
  tap({320, 568});
  EXPECT_EQ(presses, 1);
}

TEST_F(ControlButtonTest, AButtonInAHolderScaledDownInsideAMapScaledUpIsHitWhereItIsDrawn) {
  // As the stage map lays out its buttons: a map magnified 4 times, holders at 0.15.
  Node* map = Node::create();
  map->setScale(4);
  map->setPosition(100, 200);
  scene_->addChild(map);
  Node* holder = Node::create();
  holder->setScale(0.15f);
  holder->setPosition(50, 60);
  map->addChild(holder);
  ControlButton* button = place(makeButton("10級"), holder, {0, 0});
  button->setPreferredSize({200, 100});
  // Drawn 200 x 100 x 0.6 = 120 x 60 around (100 + 4 * 50, 200 + 4 * 60) = (300, 440).
  struct Case {
    Vec2 at;
    int presses;
  };
  const Case cases[] = {{{300, 440}, 1}, {{355, 465}, 1}, {{245, 415}, 1},
                        {{365, 440}, 0}, {{300, 475}, 0}, {{300 + 100, 440 + 50}, 0}};
  for (const Case& c : cases) {
    presses = 0;
    tap(c.at);
    EXPECT_EQ(presses, c.presses) << c.at.x << "," << c.at.y;
  }
  // A hidden holder, or a hidden map above it, hides the button from touches.
  for (Node* hidden : {holder, map}) {
    hidden->setVisible(false);
    presses = 0;
    tap({300, 440});
    EXPECT_EQ(presses, 0);
    hidden->setVisible(true);
  }
  // A holder at scale 0 (a dialog before it opens) is hit nowhere.
  holder->setScale(0);
  presses = 0;
  tap({300, 440});
  tap({100, 200});
  EXPECT_EQ(presses, 0);
}

TEST_F(ControlButtonTest, ANonSwallowingButtonLetsADragReachTheMapBeneathAndFiresNothing) {
  MapLayer* mapLayer = MapLayer::create();
  scene_->addChild(mapLayer);
  ControlButton* swallowing = place(makeButton("1"), scene_, {200, 568});
  ControlButton* stage = place(makeButton("2"), scene_, {440, 568});
  stage->setSwallowsTouches(false);

  // A drag that starts on the stage button moves the map, and the button lets the press go.
  drag({440, 568}, {{445, 570}, {470, 590}, {520, 620}});
  EXPECT_EQ(mapLayer->began, 1);
  EXPECT_EQ(mapLayer->moved, 3);
  EXPECT_EQ(mapLayer->ended, 1);
  EXPECT_EQ(presses, 0);
  EXPECT_FALSE(stage->isHighlighted());
  // Even coming back onto the button before lifting: once a drag, never a press.
  drag({440, 568}, {{480, 568}, {440, 568}});
  EXPECT_EQ(presses, 0);
  // A tap on it is a press, and the map sees that tap too.
  tap({440, 568});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(mapLayer->began, 3);

  // The swallowing one hides its touches from the map, drags included.
  drag({200, 568}, {{260, 568}});
  EXPECT_EQ(mapLayer->began, 3);
  EXPECT_EQ(presses, 1);
  // A wobble inside the tap slop is still a press.
  float slop = GestureRecognizer::kTapSlop;
  drag({200, 568}, {{200 + slop * 0.7f, 568 + slop * 0.7f}, {200 + slop - 1, 568}});
  EXPECT_EQ(presses, 2);
  drag({200, 568}, {{200 + slop + 1, 568}, {200, 568}});
  EXPECT_EQ(presses, 2);
  (void)swallowing;
}

// Writes what happens to it, including its own end.
class WatchedButton : public ControlButton {
 public:
  ~WatchedButton() override { log->push_back("deleted"); }
  void setHighlighted(bool on) override {
    ControlButton::setHighlighted(on);
    if (log) log->push_back(on ? "highlighted" : "released");
  }
  std::vector<std::string>* log = nullptr;
};

TEST_F(ControlButtonTest, AButtonThatClosesItsDialogFromItsOwnHandlerLivesThroughTheDispatch) {
  std::vector<std::string> log;
  Node* dialog = Node::create();
  scene_->addChild(dialog);
  auto* button = createAutoreleasedWith<WatchedButton>([](WatchedButton* b) {
    return b->initWithLabelAndBackground(
        Label::createWithTTF("OK", "rounded-mplus-1c-bold.ttf", 30),
        Scale9Sprite::create("button.png"));
  });
  ASSERT_NE(button, nullptr);
  button->setPosition(320, 568);
  button->log = &log;
  dialog->addChild(button);
  button->addHandler(ControlEvent::TouchDown, [&](Ref*, ControlEvent) { log.push_back("down"); });
  button->addHandler(ControlEvent::TouchUpInside, [&](Ref*, ControlEvent) {
    log.push_back("pressed");
    dialog->removeFromParent();  // the dialog, and the button with it, lose their last holder
  });
  frames(1);  // the pool lets go of what create() gave it
  tap({320, 568});
  log.push_back("dispatch returned");
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"highlighted", "down", "released", "pressed",
                                           "dispatch returned", "deleted"}));
}

TEST_F(ControlButtonTest, TheTitleOutlineIsRedrawnForANewTitleAndRemovedAtWidthZero) {
  ControlButton* button = place(makeButton("名人", 30), scene_, {320, 568});
  EXPECT_EQ(button->getTitleOutline(), nullptr);
  button->setTitleOutline(Color3B::BLACK, 4);
  RenderTexture* outline = button->getTitleOutline();
  ASSERT_NE(outline, nullptr);
  Size title = button->getTitleLabel()->getContentSize();
  EXPECT_NEAR(outline->getContentSize().width, title.width + 8, 1);
  EXPECT_NEAR(outline->getContentSize().height, title.height + 8, 1);
  EXPECT_EQ(outline->getPosition(), button->getTitleLabel()->getPosition());
  // Drawn behind the title and in front of the background.
  EXPECT_LT(outline->getLocalZOrder(), button->getTitleLabel()->getLocalZOrder());
  EXPECT_GT(outline->getLocalZOrder(), button->getBackground()->getLocalZOrder());

  button->setTitle("永世名人");
  ASSERT_NE(button->getTitleOutline(), nullptr);
  EXPECT_NEAR(button->getTitleOutline()->getContentSize().width,
              button->getTitleLabel()->getContentSize().width + 8, 1);
  button->setTitleOutline(Color3B::BLACK, 0);
  EXPECT_EQ(button->getTitleOutline(), nullptr);
  // The title's own colour comes back after drawing the outline in black.
  button->setTitleOutline(Color3B::BLACK, 4);
  EXPECT_EQ(button->getTitleLabel()->getColor(), Color3B::WHITE);
}

}  // namespace
}  // namespace rt::testing
