// A press and release that arrive in one event poll (a fast click, a scripted click) are both
// seen: a screen polling "is a finger down" in its update sees the press, and the release
// comes the frame after, before any new press of the same finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "runtime/input/GestureLayer.h"
#include "runtime/render/Label.h"
#include "runtime/render/Scale9Sprite.h"
#include "runtime/widgets/ControlButton.h"

namespace rt::testing {
namespace {

// A screen's input layer: a touch-down record that its per-frame update reads.
class PollingLayer : public GestureLayer {
 public:
  static PollingLayer* create() { return createAutoreleased<PollingLayer>(); }
  void touchesBegan(const std::vector<Touch*>&) override {
    down = true;
    log.push_back("began");
  }
  void touchesEnded(const std::vector<Touch*>&) override {
    down = false;
    log.push_back("ended");
  }
  void onEnter() override {
    GestureLayer::onEnter();
    schedule([this](float) { log.push_back(down ? "update sees down" : "update sees up"); },
             "poll");
  }
  bool down = false;
  std::vector<std::string> log;
};

void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

class FastClick : public WidgetTest {};

TEST_F(FastClick, APressAndReleaseInOnePollAreSeenInTwoFrames) {
  PollingLayer* layer = PollingLayer::create();
  scene_->addChild(layer);
  frames(1);
  layer->log.clear();
  // The window is the design's size: window (100, 1036) is design (100, 100).
  pushMouse(SDL_MOUSEBUTTONDOWN, 100, 1036);
  pushMouse(SDL_MOUSEBUTTONUP, 100, 1036);
  frames(2);
  EXPECT_EQ(layer->log,
            (std::vector<std::string>{"began", "update sees down", "ended", "update sees up"}));

  // Two whole clicks in one poll: the first ends just before the second begins.
  layer->log.clear();
  for (int i = 0; i < 2; ++i) {
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 1036);
    pushMouse(SDL_MOUSEBUTTONUP, 100, 1036);
  }
  frames(2);
  EXPECT_EQ(layer->log, (std::vector<std::string>{"began", "ended", "began", "update sees down",
                                                  "ended", "update sees up"}));
  // A slow click (press and release in different frames) ends in its own frame.
  layer->log.clear();
  pushMouse(SDL_MOUSEBUTTONDOWN, 100, 1036);
  frames(1);
  pushMouse(SDL_MOUSEBUTTONUP, 100, 1036);
  frames(1);
  EXPECT_EQ(layer->log,
            (std::vector<std::string>{"began", "update sees down", "ended", "update sees up"}));
}

TEST_F(FastClick, AButtonClickedWithinOneFrameFiresOnceAndAWindowLeavingFocusDropsTheHeldEnd) {
  Label* title = Label::createWithTTF("OK", "rounded-mplus-1c-bold.ttf", 30);
  ControlButton* button = ControlButton::create(title, Scale9Sprite::create("button.png"));
  ASSERT_NE(button, nullptr);
  button->setPosition(100, 100);
  int presses = 0;
  button->addHandler(ControlEvent::TouchUpInside, [&](Ref*, ControlEvent) { ++presses; });
  scene_->addChild(button);
  pushMouse(SDL_MOUSEBUTTONDOWN, 100, 1036);
  pushMouse(SDL_MOUSEBUTTONUP, 100, 1036);
  frames(1);
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_EQ(presses, 0);
  frames(1);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(touches().activeTouchCount(), 0u);

  // Focus lost between the frames: the touch is cancelled and its held end never fires.
  pushMouse(SDL_MOUSEBUTTONDOWN, 100, 1036);
  pushMouse(SDL_MOUSEBUTTONUP, 100, 1036);
  frames(1);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  director().handleEvent(focus);
  frames(2);
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(touches().activeTouchCount(), 0u);
}

}  // namespace
}  // namespace rt::testing
