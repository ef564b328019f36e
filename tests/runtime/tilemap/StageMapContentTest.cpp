// The stage track's tile map as the build generates it: "japan00.tmx" is 60 x 64 tiles of 16
// pixels, its layer "object" holds each stage number 1-20 once, and every stage button can be
// brought into view by the stage map's scrolling (focus x 80-900, y 120-870, four times
// magnified on the 640 x 1136 screen). Screenshots show the map whole and as the stage map
// shows it around stage 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "../render/RenderFixture.h"
#include "runtime/render/Sprite.h"
#include "runtime/tilemap/TileMap.h"

namespace rt::testing {
namespace {

struct Stage {
  int number, column, row;
};

class StageMapContent : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    const std::string root = std::string(SYOUGI_BINARY_DIR) + "/content";
    if (!std::filesystem::exists(root + "/japan00.tmx")) GTEST_SKIP() << "content not generated";
    FileUtils::getInstance()->setContentRoot(root);
    FileUtils::getInstance()->setSearchPaths({"sound", "syougi", "ui"});
  }

  // Every non-empty cell of "object", read the way the stage map reads it.
  static std::vector<Stage> stagesOf(const TileMap* map) {
    std::vector<Stage> stages;
    for (int y = 0; y < int(map->getMapSize().height); ++y)
      for (int x = 0; x < int(map->getMapSize().width); ++x)
        if (int n = map->getTiledIndex("object", x, y)) stages.push_back({n, x, y});
    return stages;
  }
};

TEST_F(StageMapContent, EveryStageHasOneCellThatTheMapCanShow) {
  TileMap* map = TileMap::create("japan00.tmx");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getMapSize(), Size(60, 64));
  EXPECT_EQ(map->getTileSize(), Size(16, 16));
  ASSERT_EQ(map->getInfo().tilesets.size(), 1u);
  EXPECT_EQ(map->getInfo().tilesets[0].imageSource, "16px.png");
  EXPECT_EQ(map->getInfo().tilesets[0].tileCount, 32);

  std::vector<Stage> stages = stagesOf(map);
  std::map<int, int> seen;
  for (const Stage& s : stages) ++seen[s.number];
  ASSERT_EQ(stages.size(), 20u);
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(seen[n], 1) << "stage " << n;

  // The button: "button1.png" at 15 %, centred on the corner point of its cell.
  Sprite* button = Sprite::create("button1.png");
  ASSERT_NE(button, nullptr);
  const float halfW = button->getContentSize().width * 0.15f / 2;
  const float halfH = button->getContentSize().height * 0.15f / 2;
  const float seenHalfW = 640 / 4.0f / 2, seenHalfH = 1136 / 4.0f / 2;  // map units on screen
  for (const Stage& s : stages) {
    const Vec2 p(s.column * 16.0f, (64 - s.row) * 16.0f);
    // The stage map puts its focus on the current stage and clamps it into the bounds.
    const Vec2 focus(std::clamp(p.x, 80.0f, 900.0f), std::clamp(p.y, 120.0f, 870.0f));
    EXPECT_GE(p.x - halfW, focus.x - seenHalfW) << "stage " << s.number;
    EXPECT_LE(p.x + halfW, focus.x + seenHalfW) << "stage " << s.number;
    EXPECT_GE(p.y - halfH, focus.y - seenHalfH) << "stage " << s.number;
    EXPECT_LE(p.y + halfH, focus.y + seenHalfH) << "stage " << s.number;
    // The view the stage map opens on, round the current stage, lies on the map's pictures
    // (960 x 1024): none of the blank beyond their edges shows.
    EXPECT_GE(focus.x - seenHalfW, 0) << "stage " << s.number;
    EXPECT_LE(focus.x + seenHalfW, 960) << "stage " << s.number;
    EXPECT_GE(focus.y - seenHalfH, 0) << "stage " << s.number;
    EXPECT_LE(focus.y + seenHalfH, 1024) << "stage " << s.number;
  }
}

TEST_F(StageMapContent, ScreenshotsOfTheWholeMapAndOfTheFirstStage) {
  ASSERT_NE(TextureCache::getInstance()->addImage("bg.png"), nullptr);
  ASSERT_NE(TextureCache::getInstance()->addImage("16px.png"), nullptr);
  TileMap* map = TileMap::create("japan00.tmx");
  ASSERT_NE(map, nullptr);
  // Built as the stage map builds it: the pictures on the map, a 15 % button on each stage.
  for (const char* picture : {"bg.png", "bg_line.png"}) {
    Sprite* s = Sprite::create(picture);
    ASSERT_NE(s, nullptr);
    s->setAnchorPoint(Vec2(0, 0));
    map->addChild(s);
  }
  Vec2 first;
  for (const Stage& s : stagesOf(map)) {
    Node* holder = Node::create();
    holder->setScale(0.15f);
    holder->setPosition(s.column * 16.0f, (64 - s.row) * 16.0f);
    holder->addChild(Sprite::create(s.number == 1 ? "button1.png" : "button0.png"));
    map->addChild(holder);
    if (s.number == 1) first = holder->getPosition();
  }
  Node* root = Node::create();
  root->addChild(map);
  const Size size = map->getContentSize();

  map->setAnchorPoint(Vec2(0.5f, 0.5f));
  map->setPosition(320, 568);
  map->setScale(0.66f);
  drawFrame(root);
  EXPECT_TRUE(renderer().saveScreenshot(std::string(SYOUGI_BINARY_DIR) + "/tilemap.png"));
  // The road runs through stage 1's cell: its button shows there, not the sea.
  Color4B under =
      at(320 + (first.x - size.width / 2) * 0.66f, 568 + (first.y - size.height / 2) * 0.66f);
  EXPECT_GT(under.r, under.b) << "stage 1's button is orange " << under;

  const Vec2 focus(std::clamp(first.x, 80.0f, 900.0f), std::clamp(first.y, 120.0f, 870.0f));
  map->setAnchorPoint(Vec2(focus.x / size.width, focus.y / size.height));
  map->setScale(4);
  drawFrame(root);
  EXPECT_TRUE(renderer().saveScreenshot(std::string(SYOUGI_BINARY_DIR) + "/tilemap_stage1.png"));
  under = at(320 + (first.x - focus.x) * 4, 568 + (first.y - focus.y) * 4);
  EXPECT_GT(under.r, under.b) << under;
}

}  // namespace
}  // namespace rt::testing
