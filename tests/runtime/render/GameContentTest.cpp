// The runtime's drawing over the content the build generates: the piece sheet, the board,
// the dialog frame and the game font, laid out as the board view and the dialogs do.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "RenderFixture.h"
#include "runtime/render/Label.h"
#include "runtime/render/Scale9Sprite.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteBatchNode.h"

namespace rt::testing {
namespace {

// The board view's frame names: "koma%d.png" with the piece code in decimal.
std::string FrameName(int code) {
  char name[32];
  std::snprintf(name, sizeof name, "koma%d.png", code);
  return name;
}

class GameContent : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    const std::string root = std::string(SYOUGI_BINARY_DIR) + "/content";
    if (!std::filesystem::exists(root + "/koma.plist")) GTEST_SKIP() << "content not generated";
    FileUtils::getInstance()->setContentRoot(root);
    FileUtils::getInstance()->setSearchPaths({"sound", "syougi", "ui"});
  }
};

TEST_F(GameContent, BoardWithPiecesLabelAndDialogFrame) {
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("koma.plist"));
  // Every piece code's frame, lower (1-0x1F) and upper (0x21-0x3F) with promotions.
  for (int code : {1, 2, 7, 8, 9, 0x11, 0x16, 0x21, 0x28, 0x37})
    EXPECT_TRUE(SpriteFrameCache::getInstance()->hasSpriteFrame(FrameName(code))) << code;

  Sprite* board = Sprite::create("ban3.png");
  ASSERT_NE(board, nullptr);
  board->setAnchorPoint(Vec2(0, 0));
  drawFrame(board);
  const Vec2 square(56, 917.5f);  // the upper-left square of the board view
  const Color4B bare = at(square.x, square.y);

  Node* root = Node::create();
  root->addChild(board, 0);
  SpriteBatchNode* pieces = SpriteBatchNode::create("koma.png", 29);
  ASSERT_NE(pieces, nullptr);
  root->addChild(pieces, 3);
  for (int code : {0x22, 0x37}) {
    Sprite* piece = Sprite::createWithSpriteFrameName(FrameName(code));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getTexture(), pieces->getTexture());
    piece->setPosition(code == 0x22 ? square : Vec2(56 + 66, 917.5f));
    pieces->addChild(piece, 1);
  }
  Label* turn = Label::createWithTTF("下手番", "rounded-mplus-1c-bold.ttf", 34);
  ASSERT_NE(turn, nullptr);
  EXPECT_NE(turn->getFontPath().find("rounded-mplus-1c-bold.ttf"), std::string::npos);
  turn->setPosition(58, 225);
  root->addChild(turn, 4);
  Scale9Sprite* dialog = Scale9Sprite::create("dialog.png", Rect(), Rect(10, 10, 44, 44));
  ASSERT_NE(dialog, nullptr);
  dialog->setPreferredSize(Size(450, 225));
  dialog->setPosition(320, 568);
  root->addChild(dialog, 20);
  drawFrame(root);

  EXPECT_FALSE(Near(at(square.x, square.y), bare)) << "a piece covers the square";
  EXPECT_FALSE(Near(at(320, 568), at(320, 568 + 130))) << "the dialog ends inside its size";
  renderer().saveScreenshot(std::string(SYOUGI_BINARY_DIR) + "/render-game-content.png");
}

}  // namespace
}  // namespace rt::testing
