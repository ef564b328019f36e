/*
 * Checks the board view from two sides: the mapping between board codes and screen points, and
 * what the view shows once the board has changed. The mapping is static and is tested without a
 * fixture. The other tests lay out a position from an SFEN string, change the board and then call
 * the view to bring its sprites and labels up to date.
 */
#include "Layer/SyougiSpriteLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/board/Sfen.h"
#include "runtime/render/Label.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteFrameCache.h"
#include "runtime/render/RenderFixture.h"

namespace rt::testing {
namespace {

TEST(BoardViewPoints, CodesAndPointsBothWays) {
  struct Case {
    float x, y;
    int code;
  } toCode[] = {
      {150, 220, 0xD1},
      {200, 220, 0xD2},
      {600, 220, STONE_SUPPLY_LOWER},
      {480, 1000, STONE_SUPPLY_UPPER},
      {56, 917, 0x21},
      {584, 318, 0xA9},
      {150, 255, 0xD1},  // the hand comes before the board where they overlap
      {20, 1000, 0xF1},
      {320, 100, 0},
      {320, 1100, 0},
  };
  for (const Case& c : toCode)
    EXPECT_EQ(SyougiSpriteLayer::point2Pos(Vec2(c.x, c.y)), c.code) << c.x << "," << c.y;

  // The high digit is the row, counted from the top, and the low digit the column, counted from
  // the left. From 0x21 to 0xA9 there are eight steps each way, 66 across and 75 down.
  EXPECT_EQ(SyougiSpriteLayer::pos2Point(0x21), Vec2(56, 917.5f));
  EXPECT_EQ(SyougiSpriteLayer::pos2Point(0xA9), Vec2(584, 317.5f));
  EXPECT_EQ(SyougiSpriteLayer::pos2Point(STONE_SUPPLY_LOWER), Vec2(607, 222.5f));
  EXPECT_EQ(SyougiSpriteLayer::pos2Point(STONE_SUPPLY_UPPER), Vec2(485, 1012.5f));
  EXPECT_EQ(SyougiSpriteLayer::pos2Point(0xD8), Vec2(-100, -100));
  EXPECT_LT(SyougiSpriteLayer::pos2Point(0).x, -1000) << "codes that are nowhere lie off screen";
  // Every square and pile maps back to itself.
  for (int code = 0x21; code <= 0xF9; ++code) {
    // Skips the codes that are neither a square, one of the seven piles of either hand, nor a
    // supply, as they have no point that could map back.
    if (!Uty_IsBanIn(code) && !(code >= 0xD1 && code <= 0xD7) && !(code >= 0xF1 && code <= 0xF7) &&
        code != STONE_SUPPLY_LOWER && code != STONE_SUPPLY_UPPER)
      continue;
    EXPECT_EQ(SyougiSpriteLayer::point2Pos(SyougiSpriteLayer::pos2Point(code)), code)
        << std::hex << code;
  }
}

class BoardView : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    const std::string root = std::string(SYOUGI_BINARY_DIR) + "/content";
    if (!std::filesystem::exists(root + "/koma.plist")) GTEST_SKIP() << "content not generated";
    FileUtils::getInstance()->setContentRoot(root);
    FileUtils::getInstance()->setSearchPaths({"sound", "syougi", "ui"});
    view = SyougiSpriteLayer::create();
    ASSERT_NE(view, nullptr);
    view->retain();
  }
  void TearDown() override {
    // Still null when SetUp was skipped for want of content.
    if (view) {
      view->cleanup();  // ends the move animations, which hold their sprites
      view->release();
    }
    RenderTest::TearDown();
  }
  void layOut(const std::string& sfen) {
    SFEN_POSITION pos;
    std::string error;
    ASSERT_EQ(SfenRead(sfen, &pos, &error), 1) << error;
    ASSERT_EQ(board.SetSituation(pos.setup), 1);
    // The view works on the fixture's own board, so the tests can change that board afterwards
    // without setting it again.
    view->setBoard(&board);
  }
  SpriteFrame* frame(int code) {
    return SpriteFrameCache::getInstance()->getSpriteFrameByName("koma" + std::to_string(code) +
                                                                 ".png");
  }
  SyougiSpriteLayer* view = nullptr;
  SyoBan board;
};

TEST_F(BoardView, TheSupplyShowsItsNumberOnlyUpToThirty) {
  layOut("4k4/9/9/9/9/9/9/9/4K4 b - 1");
  for (int i = 0; i < 254; ++i) board.GoDaiAdd(STONE_INDEX, 1);
  for (int i = 0; i < 5; ++i) board.GoDaiAdd(STONE_INDEX, 0);
  // Adding to the board does not go through the view, so the labels are refreshed here.
  view->updateDaiNumString();
  EXPECT_TRUE(view->supplySprite(1)->isVisible());
  EXPECT_FALSE(view->countLabel(STONE_SUPPLY_UPPER)->isVisible());
  EXPECT_TRUE(view->supplySprite(0)->isVisible());
  EXPECT_TRUE(view->countLabel(STONE_SUPPLY_LOWER)->isVisible());
  EXPECT_EQ(view->countLabel(STONE_SUPPLY_LOWER)->getString(), "5");
}

TEST_F(BoardView, ACapturedPromotedPieceGoesToTheCapturersHandUnpromoted) {
  // A lower silver on 0x65 takes an upper dragon on 0x55.
  layOut("4k4/9/9/4+r4/4S4/9/9/9/4K4 b - 1");
  MOVE_TE take{};
  board.SetMoveTe(&take, board.BanGetIndex(0x65), 0x55, 0);
  // The move records the piece as it stood on the board, an upper dragon; only the sprite checked
  // below turns into a lower rook.
  ASSERT_EQ(take.capType, 0x37);
  ASSERT_EQ(board.Move(take, 0), 1);
  view->moveKoma(take);
  EXPECT_EQ(view->moving, 1);
  Sprite* taken = view->pieceSprite(take.capIndex);
  // No frame has run since moveKoma, so the taken piece is at its pile as soon as the call
  // returns.
  EXPECT_EQ(taken->getPosition(), SyougiSpriteLayer::pos2Point(0xD7));  // the lower rook pile
  EXPECT_EQ(taken->getSpriteFrame(), frame(HI)) << "a lower, unpromoted rook";
}

}  // namespace
}  // namespace rt::testing
