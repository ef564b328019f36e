/*
 * Checks how touches are shared out between handlers that claim single touches and handlers that
 * take the raw sets. Handlers are added with a priority number, then touches are fed in as began,
 * moved, ended or cancelled. Claimer and Sets write to a log that the test lends them, so one
 * comparison checks who heard a touch and in what order. The first tests use a dispatcher of their
 * own; the last goes through the director's dispatcher with layers in a scene.
 */
#include <gtest/gtest.h>

#include "runtime/core/RuntimeFixture.h"
#include "runtime/input/TouchDispatcher.h"

namespace rt::testing {
namespace {

// A single-touch handler that claims touches inside its band of x and logs what it gets.
struct Claimer : SingleTouchHandler {
  Claimer(std::vector<std::string>* log, std::string name, float minX, float maxX)
      : log(log), name(std::move(name)), minX(minX), maxX(maxX) {}
  bool onTouchBegan(Touch* t) override {
    // The band is half open: with 0 to 100, x = 0 is claimed and x = 100 is not.
    bool mine = t->getLocation().x >= minX && t->getLocation().x < maxX;
    log->push_back(name + (mine ? " claims " : " declines ") + std::to_string(t->getID()));
    return mine;
  }
  void onTouchMoved(Touch* t) override {
    log->push_back(name + " moved " + std::to_string(t->getID()));
  }
  void onTouchEnded(Touch* t) override {
    log->push_back(name + " ended " + std::to_string(t->getID()));
  }
  // Borrowed, not owned: the log has to outlive the handler, so the tests declare it first.
  std::vector<std::string>* log;
  std::string name;
  float minX, maxX;
};

// Writes one line for each call, with the ids in the order delivered, so two touches in one event
// give "sets began 2 3". It has no cancel step of its own, which the cancel test needs.
struct Sets : MultiTouchHandler {
  explicit Sets(std::vector<std::string>* log) : log(log) {}
  void record(const char* phase, const std::vector<Touch*>& touches) {
    std::string line = std::string("sets ") + phase;
    for (Touch* t : touches) {
      line += ' ';
      line += std::to_string(t->getID());
    }
    log->push_back(line);
  }
  void onTouchesBegan(const std::vector<Touch*>& t) override { record("began", t); }
  void onTouchesMoved(const std::vector<Touch*>& t) override { record("moved", t); }
  void onTouchesEnded(const std::vector<Touch*>& t) override { record("ended", t); }
  std::vector<std::string>* log;
};

using Log = std::vector<std::string>;

TEST(TouchDispatcherTest, AClaimedTouchIsSwallowedFromLaterHandlersAndTheRawSets) {
  TouchDispatcher d;
  Log log;
  Claimer button(&log, "button", 0, 100);
  Claimer panel(&log, "panel", 0, 1000);
  Sets sets(&log);
  // Added first and with the same number as the panel, yet heard after it: single-touch handlers
  // are asked before the raw sets.
  d.addMultiTouchHandler(&sets, 0);
  d.addSingleTouchHandler(&panel, 0, true);
  d.addSingleTouchHandler(&button, -128, true);  // asked first: lower priority number

  d.touchBegan(1, {50, 10});
  d.touchMoved(1, {60, 10});
  d.touchEnded(1, {60, 10});
  // x = 50 lies in the panel's band too, but the panel is not even asked once the button has
  // swallowed the touch.
  EXPECT_EQ(log, (Log{"button claims 1", "button moved 1", "button ended 1"}));

  log.clear();
  d.touchBegan(2, {500, 10});  // outside the button: the panel takes it
  d.touchEnded(2, {500, 10});
  EXPECT_EQ(log, (Log{"button declines 2", "panel claims 2", "panel ended 2"}));

  log.clear();
  d.touchBegan(3, {5000, 10});  // nobody claims: the raw sets see it
  d.touchMoved(3, {5001, 10});
  d.touchEnded(3, {5002, 10});
  // A handler that declined the start of a touch hears nothing of its move or end; only the sets
  // follow it.
  EXPECT_EQ(log, (Log{"button declines 3", "panel declines 3", "sets began 3", "sets moved 3",
                      "sets ended 3"}));
}

TEST(TouchDispatcherTest, AClaimWithoutSwallowingLetsTheTouchGoOn) {
  TouchDispatcher d;
  Log log;
  Claimer watcher(&log, "watcher", 0, 1000);
  Sets sets(&log);
  d.addSingleTouchHandler(&watcher, 0, false);
  d.addMultiTouchHandler(&sets, 1);
  d.touchBegan(1, {5, 5});
  d.touchEnded(1, {5, 5});
  // The claim does not hide the touch, so both handlers hear each phase, with the claimer first
  // each time.
  EXPECT_EQ(log, (Log{"watcher claims 1", "sets began 1", "watcher ended 1", "sets ended 1"}));
}

TEST(TouchDispatcherTest, ACancelReachesHandlersWithoutACancelStepAsAnEnd) {
  TouchDispatcher d;
  Log log;
  Claimer button(&log, "button", 0, 100);
  Sets sets(&log);
  d.addSingleTouchHandler(&button, 0, true);
  d.addMultiTouchHandler(&sets, 0);
  d.touchBegan(1, {50, 0});
  // Both touches travel in one event, so the sets get them in a single call, while the button is
  // asked about each one in turn.
  d.dispatch(TouchDispatcher::Phase::Began, {{2, {500, 0}}, {3, {600, 0}}});
  EXPECT_EQ(d.activeTouchCount(), 3u);
  d.cancelAll();
  EXPECT_EQ(d.activeTouchCount(), 0u);
  // Each cancelled touch goes back only to those who had it: touch 1 was swallowed, so the button
  // alone hears its end, and the sets hear of 2 and 3.
  EXPECT_EQ(log, (Log{"button claims 1", "button declines 2", "button declines 3", "sets began 2 3",
                      "button ended 1", "sets ended 2 3"}));
}

TEST(TouchDispatcherTest, HandlersRemovedMidTouchHearNoMoreAndUnknownTouchesAreIgnored) {
  TouchDispatcher d;
  Log log;
  Claimer button(&log, "button", 0, 100);
  d.addSingleTouchHandler(&button, 0, true);
  d.touchBegan(1, {50, 0});
  // The button has claimed touch 1 by now. The dispatcher must drop that claim with the handler,
  // yet still forget the touch when it ends.
  d.removeHandler(&button);
  d.touchEnded(1, {50, 0});
  d.touchMoved(9, {1, 1});  // never began
  d.touchEnded(9, {1, 1});
  EXPECT_EQ(log, (Log{"button claims 1"}));
  EXPECT_EQ(d.activeTouchCount(), 0u);

  // One event naming the same finger twice ends it once.
  Sets sets(&log);
  d.addMultiTouchHandler(&sets, 0);
  log.clear();
  d.touchBegan(2, {5, 5});
  // If the second entry were delivered as well, the log would show touch 2 ending again, for
  // example as "sets ended 2 2".
  d.dispatch(TouchDispatcher::Phase::Ended, {{2, {5, 5}}, {2, {6, 6}}});
  EXPECT_EQ(log, (Log{"sets began 2", "sets ended 2"}));
  EXPECT_EQ(d.activeTouchCount(), 0u);
}

TEST(TouchDispatcherTest, AHandlerMayCancelEveryTouchWhileOneIsBeingDelivered) {
  TouchDispatcher d;
  Log log;
  struct Canceller : SingleTouchHandler {
    TouchDispatcher* d;
    bool onTouchBegan(Touch* t) override {
      // This runs while touch 2 is still being offered to handlers, so the dispatcher loses all
      // its touches, the current one included, in the middle of a delivery.
      if (t->getID() == 2) d->cancelAll();  // a button that opens a dialog on press
      return false;
    }
  } canceller;
  // The pointer has no initial value, so it must be set before the handler is added and can be
  // called.
  canceller.d = &d;
  Sets sets(&log);
  d.addSingleTouchHandler(&canceller, 0, true);
  d.addMultiTouchHandler(&sets, 0);
  d.touchBegan(1, {0, 0});
  d.touchBegan(2, {5, 5});
  // Finds no touch with id 2 any more, so it adds no line. The "sets ended 1" came from the
  // cancel, since the sets already had touch 1.
  d.touchEnded(2, {5, 5});
  EXPECT_EQ(d.activeTouchCount(), 0u);
  // Touch 2 was cancelled before the sets saw it begin, so they hear nothing more of it.
  EXPECT_EQ(log, (Log{"sets began 1", "sets ended 1"}));
}

TEST(TouchDispatcherTest, TouchesKeepTheirPreviousLocation) {
  TouchDispatcher d;
  Vec2 previous, current;
  // Copies the locations out during the call instead of keeping the Touch pointer, which need not
  // stay valid afterwards.
  struct Watch : MultiTouchHandler {
    Vec2* previous;
    Vec2* current;
    void onTouchesMoved(const std::vector<Touch*>& t) override {
      *previous = t[0]->getPreviousLocation();
      *current = t[0]->getLocation();
    }
  } watch;
  watch.previous = &previous;
  watch.current = &current;
  d.addMultiTouchHandler(&watch, 0);
  d.touchBegan(4, {10, 10});
  d.touchMoved(4, {13, 14});
  EXPECT_EQ(previous, Vec2(10, 10));
  EXPECT_EQ(current, Vec2(13, 14));
}

// Layers take part in the same model once they are in the running scene.
class CountingLayer : public Layer {
 public:
  static CountingLayer* create(bool claims) {
    CountingLayer* l = createAutoreleased<CountingLayer>();
    l->claims_ = claims;
    return l;
  }
  bool onTouchBegan(Touch*) override {
    ++began;
    return claims_;
  }
  // A cancel ends up here too, because the layer overrides no cancel callback.
  void onTouchEnded(Touch*) override { ++ended; }
  int began = 0, ended = 0;

 private:
  bool claims_ = false;
};

using LayerTouchTest = RuntimeTest;

TEST_F(LayerTouchTest, TheLayerOnTopAnswersFirstAndOnlyWhileInTheScene) {
  Scene* scene = Scene::create();
  CountingLayer* below = CountingLayer::create(true);
  CountingLayer* above = CountingLayer::create(true);
  // below is added first, so above lies in front of it. Both claim every touch, which leaves the
  // order alone to decide who gets it.
  for (CountingLayer* l : {below, above}) {
    l->setTouchMode(Layer::TouchMode::OneByOne);
    l->setTouchEnabled(true);
    scene->addChild(l);
  }
  TouchDispatcher& d = director().getTouchDispatcher();
  d.touchBegan(1, {1, 1});  // the scene is not running yet
  d.touchEnded(1, {1, 1});
  EXPECT_EQ(above->began + below->began, 0);
  director().runWithScene(scene);
  d.touchBegan(1, {1, 1});
  d.touchEnded(1, {1, 1});
  EXPECT_EQ(above->began, 1);
  EXPECT_EQ(above->ended, 1);
  EXPECT_EQ(below->began, 0);
  // Once the front layer is switched off, the next touch goes to the one behind it.
  above->setTouchEnabled(false);
  d.touchBegan(2, {1, 1});
  d.touchCancelled(2, {1, 1});
  EXPECT_EQ(below->began, 1);
  EXPECT_EQ(below->ended, 1);  // the cancel came as an end
}

}  // namespace
}  // namespace rt::testing
