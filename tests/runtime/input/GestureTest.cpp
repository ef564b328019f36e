/*
 * Feeds finger events to a gesture layer in a running scene and checks which taps, long taps and
 * swipes it reports. Events enter through the director's touch dispatcher, frames() lets time pass
 * between them, and the recording layer turns each gesture into a line of text that the tests
 * compare.
 */
#include <gtest/gtest.h>

#include "runtime/core/RuntimeFixture.h"
#include "runtime/input/GestureLayer.h"

namespace rt::testing {
namespace {

class RecordingGestures : public GestureLayer {
 public:
  static RecordingGestures* create() { return createAutoreleased<RecordingGestures>(); }
  void onTap(Vec2 p) override { log.push_back("tap " + at(p)); }
  void onDoubleTap(Vec2 p) override { log.push_back("double " + at(p)); }
  void onLongTap(Vec2 p) override { log.push_back("long " + at(p)); }
  void onSwipe(SwipeDirection d, float distance, float) override {
    // The direction is written as its enum number and the distance is cut to a whole number, so
    // the expected texts depend on the enum's order.
    log.push_back("swipe " + std::to_string(int(d)) + " " + std::to_string(int(distance)));
  }
  void touchesBegan(const std::vector<Touch*>& t) override { raw += int(t.size()); }
  // A cancelled touch must come through here as well, or raw would not return to zero after
  // cancelAll().
  void touchesEnded(const std::vector<Touch*>& t) override { raw -= int(t.size()); }
  static std::string at(Vec2 p) {
    return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
  }
  std::vector<std::string> log;
  int raw = 0;  // fingers down as the raw sets tell it
};

class GestureTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Scene* scene = Scene::create();
    layer = RecordingGestures::create();
    scene->addChild(layer);
    director().runWithScene(scene);
  }
  TouchDispatcher& touches() { return director().getTouchDispatcher(); }
  // The default hold of 3 frames is 0.05 s at the usual 1/60 s step, short enough for a tap; 45
  // frames make a long tap.
  void tap(int id, Vec2 p, int holdFrames = 3) {
    touches().touchBegan(id, p);
    frames(holdFrames);
    touches().touchEnded(id, p);
    frames(1);
  }
  RecordingGestures* layer = nullptr;
};

TEST_F(GestureTest, ATapThenASecondTapCloseByIsADoubleTap) {
  tap(0, {100, 100});
  // The first tap is reported at once and not held back for a possible second, so "tap" stands
  // before "double" in the log.
  tap(0, {105, 98});
  frames(60);
  tap(0, {300, 300});
  EXPECT_EQ(layer->log, (std::vector<std::string>{"tap 100,100", "double 105,98", "tap 300,300"}));
}

TEST_F(GestureTest, HoldingStillIsALongTapAndItsReleaseIsNoTap) {
  tap(0, {50, 60}, 45);  // 0.75 s
  EXPECT_EQ(layer->log, (std::vector<std::string>{"long 50,60"}));
}

TEST_F(GestureTest, AQuickStrokeIsASwipeAlongItsLongerAxis) {
  struct Case {
    Vec2 to;
    std::string want;
  };
  // The larger difference from (300, 300) picks the direction: (500, 320) is 200 across and only
  // 20 up, which gives 1.
  const Case cases[] = {
      {{100, 300}, "swipe 0 200"},  // left
      {{500, 320}, "swipe 1 200"},  // right
      {{310, 500}, "swipe 2 200"},  // up: y grows upwards
      {{290, 150}, "swipe 3 150"},  // down
  };
  for (const Case& c : cases) {
    layer->log.clear();
    touches().touchBegan(0, {300, 300});
    frames(2);
    // Moves to the halfway point, for the first case (200, 300).
    touches().touchMoved(0, (Vec2(300, 300) + c.to) * 0.5f);
    frames(2);
    touches().touchEnded(0, c.to);
    frames(1);
    EXPECT_EQ(layer->log, std::vector<std::string>{c.want});
  }
}

TEST_F(GestureTest, SlowDragsAndTwoFingerTouchesAreNoGestures) {
  touches().touchBegan(0, {300, 300});
  touches().touchMoved(0, {300, 400});
  frames(60);  // 1 s: moved, so no long tap, and too slow for a swipe
  touches().touchEnded(0, {300, 500});
  frames(1);
  // Either finger alone would make a tap with this short hold; being down together rules both out.
  touches().touchBegan(1, {100, 100});
  touches().touchBegan(2, {200, 100});
  frames(2);
  touches().touchEnded(1, {100, 100});
  touches().touchEnded(2, {200, 100});
  frames(1);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // log.
  EXPECT_TRUE(layer->log.empty()) << layer->log.front();
}

TEST_F(GestureTest, ACancelledTouchLeavesNoFingerCountedDown) {
  touches().touchBegan(1, {10, 10});
  touches().touchBegan(2, {20, 10});
  EXPECT_EQ(layer->raw, 2);
  touches().cancelAll();
  EXPECT_EQ(layer->raw, 0);
  EXPECT_EQ(layer->getFingersDown(), 0);
  tap(3, {40, 40});
  EXPECT_EQ(layer->log, std::vector<std::string>{"tap 40,40"});
}

}  // namespace
}  // namespace rt::testing
