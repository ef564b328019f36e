/*
 * Drives the director frame by frame with made-up time steps and checks what a game sees of it:
 * the order of scene hooks when scenes are replaced at once or by a fade, the cleaning up of
 * timers, actions and nodes, the mapping of window points to the design, and the handling of
 * window events. The probe scenes write their hooks into the shared census, and the tests compare
 * that log with the order they expect. A replacement takes effect inside later steps, so a test
 * has to run frames before it looks at the result.
 */
#include <gtest/gtest.h>

#include "runtime/core/RuntimeFixture.h"
#include "runtime/actions/ActionManager.h"
#include "runtime/actions/Composites.h"
#include "runtime/actions/Tweens.h"
#include "runtime/core/Application.h"
#include "runtime/core/NotificationCenter.h"
#include "runtime/core/Scheduler.h"
#include "runtime/input/TouchDispatcher.h"

namespace rt::testing {
namespace {

using DirectorTest = RuntimeTest;
using Events = std::vector<std::string>;

// The old scene has to leave and be deleted before the new one enters, so the two are not alive on
// stage together.
TEST_F(DirectorTest, ReplacingAtOnceSwapsScenesAtTheStartOfTheNextFrame) {
  director().runWithScene(ProbeScene::create("a"));
  // The step also empties the autorelease pool, which drops the reference left from create().
  // Without it the pool would still hold scene a, and "delete a" would come later in the log.
  director().step(1.f / 60);  // only the director holds the first scene now
  ProbeScene* b = ProbeScene::create("b");
  director().replaceScene(b);
  EXPECT_NE(director().getRunningScene(), b);
  director().step(1.f / 60);
  EXPECT_EQ(director().getRunningScene(), b);
  EXPECT_EQ(census().events, (Events{"enter a", "finish a", "exitstart a", "exit a", "delete a",
                                     "enter b", "finish b"}));
}

TEST_F(DirectorTest, AFadeSwapsScenesAtItsMiddleAndFinishesAtItsEnd) {
  ProbeScene* a = ProbeScene::create("a");
  director().runWithScene(a);
  int aUpdates = 0, bUpdates = 0;
  a->schedule([&](float) { ++aUpdates; }, 0, "a");
  ProbeScene* b = ProbeScene::create("b");
  b->schedule([&](float) { ++bUpdates; }, 0, "b");
  // Drops the entries of scene a entering, so the lists below begin with the fade.
  census().events.clear();

  director().replaceScene(b, 0.5f);
  EXPECT_TRUE(director().isTransitioning());
  // The leaving scene is told at once, inside replaceScene, before any frame of the fade has run.
  EXPECT_EQ(census().events, (Events{"exitstart a"}));
  frames(12, 0.02f);  // 0.24 s: still darkening over the old scene
  EXPECT_EQ(director().getRunningScene(), a);
  EXPECT_EQ(aUpdates, 12);
  // A new touch is not taken during the fade.
  director().getTouchDispatcher().touchBegan(1, {10, 10});
  EXPECT_EQ(director().getTouchDispatcher().activeTouchCount(), 0u);

  // The 13th frame brings the time to 0.26 s, past the middle at 0.25 s, and the scenes swap in
  // that frame.
  frames(1, 0.02f);  // past the middle
  EXPECT_EQ(director().getRunningScene(), b);
  EXPECT_EQ(census().events, (Events{"exitstart a", "exit a", "delete a", "enter b"}));
  // "finish b" has to wait for the end of the fade: 24 frames make 0.48 s, and the next two reach
  // 0.52 s.
  frames(11, 0.02f);  // 0.48 s
  EXPECT_TRUE(director().isTransitioning());
  frames(2, 0.02f);
  EXPECT_FALSE(director().isTransitioning());
  EXPECT_EQ(census().events.back(), "finish b");
  // 13 frames follow the swap, so the limit of 10 leaves some room for the frames at either end.
  EXPECT_GT(bUpdates, 10);  // the incoming scene ran through the second half
  director().getTouchDispatcher().touchBegan(1, {10, 10});
  EXPECT_EQ(director().getTouchDispatcher().activeTouchCount(), 1u);
}

TEST_F(DirectorTest, OneShotTimersOfALeavingSceneAreCancelled) {
  Scene* a = Scene::create();
  director().runWithScene(a);
  bool fired = false;
  a->scheduleOnce([&](float) { fired = true; }, 1.0f, "bgmStart");
  director().replaceScene(Scene::create(), 0.5f);
  // 120 frames are 2 s, well past both the 0.5 s fade and the moment the 1 s timer would have
  // fired.
  frames(120);
  EXPECT_FALSE(fired);
  EXPECT_EQ(director().getScheduler().entryCount(), 0u);
}

// Each round makes one ProbeScene and five Probes, so 100 rounds make the 600 counted at the end.
// Layers are not counted. Fades and immediate swaps alternate, so both ways of leaving are
// covered.
TEST_F(DirectorTest, AHundredSceneChangesLeaveNothingBehind) {
  for (int i = 0; i < 100; ++i) {
    ProbeScene* scene = ProbeScene::create("s" + std::to_string(i));
    Layer* layer = Layer::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    for (int k = 0; k < 5; ++k) {
      Probe* p = Probe::create("p");
      layer->addChild(p, k % 2);
      // The callback holds a bare pointer to its own node, so the action has to stop when the node
      // goes.
      p->runAction(RepeatForever::create(
          Sequence::create({MoveBy::create(0.1f, {5, 0}),
                            CallFunc::create([p] { p->setVisible(!p->isVisible()); })})));
      // Ten seconds is far longer than any of these scenes lives, so the timer is still pending
      // when its scene leaves.
      p->scheduleOnce([](float) {}, 10, "never");
    }
    if (i == 0)
      director().runWithScene(scene);
    else if (i % 2)
      director().replaceScene(scene, 0.5f);
    else
      director().replaceScene(scene);
    // A 0.5 s fade takes 30 frames, and one more makes sure it is over; an immediate swap needs
    // just the next frame.
    frames(i % 2 ? 31 : 2);
  }
  // Releases the last scene, which nothing has replaced; without this its six nodes would still be
  // alive.
  director().end();
  EXPECT_EQ(census().made, 600);
  EXPECT_EQ(census().destroyed, 600);
  EXPECT_EQ(director().getScheduler().entryCount(), 0u);
  EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST_F(DirectorTest, ShowAllLetterboxKeepsTheDesignRatioAndCentresIt) {
  struct Case {
    int w, h;
    SDL_Rect want;
  };
  const Case cases[] = {
      {640, 1136, {0, 0, 640, 1136}},   {1280, 1136, {320, 0, 640, 1136}},  // bars left and right
      {640, 2000, {0, 432, 640, 1136}},                                     // bars top and bottom
      {320, 568, {0, 0, 320, 568}},     {1000, 500, {359, 0, 282, 500}},   {0, 500, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The smaller of the two ratios sets the scale. For 1000 x 500 that is 500 / 1136 = 0.44, so
    // the width is 281.7, rounded to 282, and the left bar is (1000 - 282) / 2 = 359. A window
    // without width gives an empty rectangle.
    SDL_Rect got = Director::computeLetterbox(c.w, c.h, {640, 1136});
    EXPECT_EQ(got.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(got.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(got.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(got.h, c.want.h) << c.w << "x" << c.h;
  }
}

TEST_F(DirectorTest, WindowPointsMapThroughTheLetterboxToDesignPoints) {
  director().setOutputSizeForTesting(1280, 1136);  // design at x 320..960
  // The left bar is taken off x, 640 - 320 = 320, and y is flipped, 1136 - 568 = 568. The lower
  // left corner of the picture is therefore design 0, 0.
  Vec2 centre = director().convertWindowToDesign(640, 568);
  EXPECT_FLOAT_EQ(centre.x, 320);
  EXPECT_FLOAT_EQ(centre.y, 568);
  Vec2 corner = director().convertWindowToDesign(320, 1136);
  EXPECT_FLOAT_EQ(corner.x, 0);
  EXPECT_FLOAT_EQ(corner.y, 0);
  // The director is shared between tests, so the plain design size is put back.
  director().setOutputSizeForTesting(640, 1136);
}

// Counts the fingers it believes are down, as the board's input layer does.
class FingerCount : public Layer {
 public:
  static FingerCount* create() {
    FingerCount* l = createAutoreleased<FingerCount>();
    l->setTouchEnabled(true);
    return l;
  }
  void onTouchesBegan(const std::vector<Touch*>& t) override { down += int(t.size()); }
  void onTouchesEnded(const std::vector<Touch*>& t) override { down -= int(t.size()); }
  int down = 0;
};

TEST_F(DirectorTest, TouchesDownWhenTheSceneChangesEndInTheSceneTheyBeganIn) {
  // A fade of 0 swaps in the next step. 40 frames are 0.67 s, which also outlasts the 0.5 s fade.
  for (float fade : {0.f, 0.5f}) {
    Scene* first = Scene::create();
    FingerCount* before = FingerCount::create();
    // Both layers are retained so that their counts can be read after their scenes are gone.
    before->retain();
    first->addChild(before);
    director().runWithScene(first);
    Scene* second = Scene::create();
    FingerCount* after = FingerCount::create();
    after->retain();
    second->addChild(after);
    director().getTouchDispatcher().touchBegan(3, {10, 10});
    director().replaceScene(second, fade);
    frames(40);
    director().getTouchDispatcher().touchEnded(3, {10, 10});  // lifted long after
    // A 1 here would mean the old scene was not told of the lift; a -1 below would mean the new
    // scene got the end of a touch it did not see begin.
    EXPECT_EQ(before->down, 0) << "fade " << fade;
    EXPECT_EQ(after->down, 0) << "fade " << fade;
    before->release();
    after->release();
    director().end();
  }
}

class RecordingApp : public Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  // Logs the call and then runs the base version, so the normal handling still takes place.
  void applicationDidEnterBackground() override {
    log.push_back("background");
    Application::applicationDidEnterBackground();
  }
  void applicationWillEnterForeground() override {
    log.push_back("foreground");
    Application::applicationWillEnterForeground();
  }
  Events log;
};

TEST_F(DirectorTest, MinimisingStopsFramesAndComingBackPostsTheForegroundEvent) {
  RecordingApp app;
  Scene* scene = Scene::create();
  director().runWithScene(scene);
  int ticks = 0;
  scene->schedule([&](float) { ++ticks; }, 0, "tick");
  int foreground = 0, resets = 0;
  // The test object serves as the key for both observers. They capture locals of this test, so
  // they must be removed before it returns, as the shared centre lives on.
  NotificationCenter::getInstance()->addObserver(this, kEventComeToForeground,
                                                 [&] { ++foreground; });
  NotificationCenter::getInstance()->addObserver(this, kEventRendererReset, [&] { ++resets; });

  SDL_Event minimise{};
  minimise.type = SDL_WINDOWEVENT;
  minimise.window.event = SDL_WINDOWEVENT_MINIMIZED;
  director().handleEvent(minimise);
  frames(3);
  // The window was minimised before the first frame, so no tick may have happened yet.
  EXPECT_EQ(ticks, 0);
  EXPECT_FALSE(director().isAnimating());
  SDL_Event restore = minimise;
  restore.window.event = SDL_WINDOWEVENT_RESTORED;
  director().handleEvent(restore);
  director().handleEvent(restore);  // a second restore is no second return
  frames(3);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(app.log, (Events{"background", "foreground"}));
  EXPECT_EQ(foreground, 1);

  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  director().handleEvent(reset);
  EXPECT_EQ(resets, 1);
  // A device reset posts the foreground event as well as its own, so this count moves from 1 to 2.
  EXPECT_EQ(foreground, 2);
  NotificationCenter::getInstance()->removeObserver(this);
}

// Uses a centre of its own. The two owner ints serve just as distinct addresses. The first
// observer removes the second in the middle of the post of "x", so the second may not run although
// it was registered when the post began.
TEST_F(DirectorTest, ObserversRemovedDuringAPostAreNotCalled) {
  NotificationCenter center;
  int first = 0, second = 0;
  int owner1 = 0, owner2 = 0;
  center.addObserver(&owner1, "x", [&] {
    ++first;
    center.removeObserver(&owner2);
  });
  center.addObserver(&owner2, "x", [&] { ++second; });
  center.post("x");
  center.post("y");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(center.observerCount(), 1u);
}

}  // namespace
}  // namespace rt::testing
