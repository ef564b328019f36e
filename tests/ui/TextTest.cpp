// The outlined text of the UI kit on real rendering: the outline's size and place for the
// anchors the screens use, the sprite left untouched, and what the player sees (white letters
// inside a black ring).
#include <gtest/gtest.h>

#include "runtime/core/Node.h"
#include "runtime/render/LayerColor.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Renderer.h"
#include "support/AppFixture.h"
#include "ui/Text.h"

namespace {

using TextTest = AppTest;

rt::Color4B texel(SDL_Surface* image, int x, int y) {
  auto* p = static_cast<uint8_t*>(image->pixels) + y * image->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST_F(TextTest, EmptyTextHasNoOutlineUntilItGetsAString) {
  Text* text = Text::create("", 30, 2);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->m_pStroke, nullptr);
  EXPECT_EQ(text->getChildrenCount(), 1u);
  text->setString("王手");
  ASSERT_NE(text->m_pStroke, nullptr);
  EXPECT_EQ(text->getChildrenCount(), 2u);
  EXPECT_LT(text->m_pStroke->getLocalZOrder(), text->m_pLabel->getLocalZOrder());
}

TEST_F(TextTest, OutlineIsTwiceItsWidthLargerAndCentredOnTheLetters) {
  struct Case {
    rt::Vec2 anchor;
    rt::Vec2 centreFromPosition;  // in halves of the picture's width and height
  } cases[] = {
      {{0, 0}, {1, 1}},  // placed W/2, H/2 above and right of the position
      {{0.5f, 0.5f}, {0, 0}},
      {{0.5f, 1}, {0, -1}},  // the dialogs' messages hang from their position
      {{1, 1}, {-1, -1}},
  };
  for (const Case& c : cases) {
    rt::Label* label = rt::Label::createWithTTF("名人戦", Text::kFont, 40);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(c.anchor);
    label->setPosition(200, 300);
    const rt::Size picture = label->getTexture()->getContentSize();
    rt::RenderTexture* stroke = Text::createStroke(label, 4, rt::Color3B::BLACK, 255);
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->getContentSize(),
              rt::Size(float(int(picture.width + 8)), float(int(picture.height + 8))));
    const rt::Vec2 expected(200 + c.centreFromPosition.x * picture.width / 2,
                            300 + c.centreFromPosition.y * picture.height / 2);
    EXPECT_NEAR(stroke->getPositionX(), expected.x, 0.01f) << c.anchor.x << "," << c.anchor.y;
    EXPECT_NEAR(stroke->getPositionY(), expected.y, 0.01f) << c.anchor.x << "," << c.anchor.y;
    EXPECT_EQ(stroke->getAnchorPoint(), rt::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(stroke->getTexture()->isAntiAliased());
  }
}

TEST_F(TextTest, TheSpriteIsLeftAsItWas) {
  rt::Label* label = rt::Label::createWithTTF("歩", Text::kFont, 30);
  label->setPosition(10, 20);
  label->setColor(rt::Color3B(10, 200, 30));
  label->setOpacity(120);
  label->setVisible(false);
  rt::RenderTexture* stroke = Text::createStroke(label, 2, rt::Color3B::BLACK, 255);
  ASSERT_NE(stroke, nullptr);
  EXPECT_EQ(label->getPosition(), rt::Vec2(10, 20));
  EXPECT_EQ(label->getColor(), rt::Color3B(10, 200, 30));
  EXPECT_EQ(label->getOpacity(), 120);
  EXPECT_FALSE(label->isVisible());
  EXPECT_EQ(label->getBlendFunc(), rt::BlendFunc::ALPHA_NON_PREMULTIPLIED);
  // A hidden sprite draws nothing, so its outline is empty.
  SDL_Surface* image = stroke->getTexture()->getImage();
  int ink = 0;
  for (int y = 0; y < image->h; ++y)
    for (int x = 0; x < image->w; ++x) ink += texel(image, x, y).a != 0;
  EXPECT_EQ(ink, 0);
}

// A full block: its ink edges are easy to find, so the ring can be checked beside them.
TEST_F(TextTest, WhiteLettersInABlackRingOverAnyBackground) {
  Text* text = Text::create("■", 60, 4);
  ASSERT_NE(text, nullptr);
  SDL_Surface* letters = text->m_pLabel->getTexture()->getImage();
  ASSERT_NE(letters, nullptr);
  const int row = letters->h / 2;
  int left = 0;
  while (left < letters->w && texel(letters, left, row).a < 200) ++left;
  ASSERT_LT(left, letters->w / 2) << "no ink in the block's middle row";

  // In the outline's picture the block sits 4 pixels in; the ring reaches 4 pixels beyond it.
  SDL_Surface* ring = text->m_pStroke->getTexture()->getImage();
  EXPECT_GT(texel(ring, left + 4 - 2, row + 4).a, 200);
  EXPECT_EQ(texel(ring, left + 4 - 2, row + 4).r, 0);
  EXPECT_LT(texel(ring, left + 4 - 6, row + 4).a, 40);

  text->setPosition(320, 568);
  rt::Node* root = rt::Node::create();
  root->addChild(rt::LayerColor::create(rt::Color4B(200, 30, 30, 255)));
  root->addChild(text);
  rt::Renderer& r = *director().getRenderer();
  r.beginFrame(rt::Color4B(0, 0, 0, 255));
  root->visit(r, glm::mat3(1.0f));
  const float x0 = 320 - letters->w / 2.f + left;  // the block's left edge in design units
  const rt::Color4B inside = r.readPixel(rt::Vec2(320, 568));
  const rt::Color4B ringPixel = r.readPixel(rt::Vec2(x0 - 2, 568));
  const rt::Color4B beyond = r.readPixel(rt::Vec2(x0 - 12, 568));
  r.endFrame();
  EXPECT_GT(inside.r, 230);
  EXPECT_GT(inside.g, 230);
  EXPECT_LT(ringPixel.r, 40);
  EXPECT_LT(ringPixel.g, 40);
  EXPECT_GT(beyond.r, 180);
  EXPECT_LT(beyond.g, 60);
}

TEST_F(TextTest, OutlineColourRebuildsTheOutlineAndFillColourDoesNot) {
  Text* text = Text::create("■", 60, 4);
  ASSERT_NE(text, nullptr);
  rt::RenderTexture* first = text->m_pStroke;
  text->setColor(rt::Color3B(255, 0, 0));
  EXPECT_EQ(text->m_pStroke, first);
  EXPECT_EQ(text->m_pLabel->getTextColor(), rt::Color4B(255, 0, 0, 255));

  text->setAroundColor(rt::Color3B(0, 0, 255));
  ASSERT_NE(text->m_pStroke, nullptr);
  EXPECT_EQ(text->getChildrenCount(), 2u) << "the old outline is taken away";
  SDL_Surface* ring = text->m_pStroke->getTexture()->getImage();
  const rt::Color4B middle = texel(ring, ring->w / 2, ring->h / 2);
  EXPECT_GT(middle.a, 200);
  EXPECT_GT(middle.b, 200);
  EXPECT_LT(middle.r, 40) << "a blue ring round red letters is blue, not their product";
  EXPECT_EQ(text->m_pLabel->getTextColor(), rt::Color4B(255, 0, 0, 255));
}

}  // namespace
