#include "Layer/TMXInputLayer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Layer/TMXObject.h"
#include "runtime/core/Director.h"
#include "runtime/core/Scene.h"
#include "runtime/render/RenderFixture.h"

namespace rt::testing {
namespace {

// The stage track as the map scene shows it: "japan00.tmx" in the input layer, the map at
// the screen's centre, the focus bounds x 80-900 and y 120-870.
class MapDrag : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Director::getInstance()->end();
    const std::string root = std::string(SYOUGI_BINARY_DIR) + "/content";
    if (!std::filesystem::exists(root + "/japan00.tmx")) GTEST_SKIP() << "content not generated";
    FileUtils::getInstance()->setContentRoot(root);
    FileUtils::getInstance()->setSearchPaths({"sound", "syougi", "ui"});
    Scene* scene = Scene::create();
    input = TMXInputLayer::create();
    ASSERT_NE(input, nullptr);
    input->setAnchorPoint(Vec2(0.5f, 0.5f));
    scene->addChild(input);
    input->setMoveArea(Rect(80, 120, 820, 750));
    map = TMXObject::create("japan00.tmx");
    ASSERT_NE(map, nullptr);
    input->setTMXObject(map);
    map->setAnchorPoint(Vec2(0.5f, 0.5f));
    map->setPosition(320, 568);
    // The owner steps the layer in its own per-frame update, as the map scene does.
    scene->schedule([this](float) { input->onUpdate(); }, "owner");
    Director::getInstance()->runWithScene(scene);
  }
  void TearDown() override {
    Director::getInstance()->end();
    RenderTest::TearDown();
  }
  void frame() { Director::getInstance()->step(1.f / 60); }
  // Where a point of the map is on screen.
  Vec2 onScreen(Vec2 mapPoint) { return map->convertToWorldSpace(mapPoint); }
  TouchDispatcher& touches() { return Director::getInstance()->getTouchDispatcher(); }

  TMXInputLayer* input = nullptr;
  TMXObject* map = nullptr;
};

TEST_F(MapDrag, TheMapStartsCentredAndFollowsTheFingerFourTimesMagnified) {
  EXPECT_EQ(map->width, 60);
  EXPECT_EQ(map->height, 64);
  EXPECT_EQ(input->getFocus(), Vec2(480, 512)) << "the centre of 960 x 1024";
  EXPECT_FLOAT_EQ(input->getMapScale(), 1.0f);
  frame();
  EXPECT_FLOAT_EQ(input->getMapScale(), 4.0f);
  const Vec2 focusPoint = input->getFocus();
  EXPECT_NEAR(onScreen(focusPoint).x, 320, 0.01f) << "the focus is shown at the map's position";
  EXPECT_NEAR(onScreen(focusPoint).y, 568, 0.01f);

  touches().touchBegan(0, {300, 500});
  frame();
  const Vec2 grabbed(400, 600);  // a map point under the finger's path
  const Vec2 before = onScreen(grabbed);
  touches().touchMoved(0, {340, 480});
  frame();
  const Vec2 after = onScreen(grabbed);
  EXPECT_NEAR(after.x - before.x, 40, 0.01f) << "the map moves with the finger";
  EXPECT_NEAR(after.y - before.y, -20, 0.01f);
  EXPECT_EQ(input->getFocus(), focusPoint - Vec2(10, -5));
  frame();  // the move record lasted one frame: no drift
  EXPECT_EQ(input->getFocus(), focusPoint - Vec2(10, -5));
  touches().touchEnded(0, {340, 480});
  frame();
}

TEST_F(MapDrag, ADragStopsAtTheBounds) {
  touches().touchBegan(0, {100, 100});
  frame();
  // Far to the right and down: the focus goes left and up until it meets x 80 and y 870.
  for (int i = 1; i <= 40; ++i) {
    touches().touchMoved(0, Vec2(100 + 50.0f * i, 100 - 50.0f * i));
    frame();
  }
  EXPECT_EQ(input->getFocus(), Vec2(80, 870));
  touches().touchEnded(0, {2100, -1900});
  frame();
  input->setFocus(Vec2(5000, -5000));
  frame();
  EXPECT_EQ(input->getFocus(), Vec2(900, 120));
}

}  // namespace
}  // namespace rt::testing
