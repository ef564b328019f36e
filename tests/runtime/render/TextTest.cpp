#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "RenderFixture.h"
#include "runtime/render/Label.h"
#include "runtime/render/LayerColor.h"
#include "runtime/render/RenderTexture.h"

namespace rt::testing {
namespace {

constexpr const char* kGameFont = "rounded-mplus-1c-bold.ttf";

using Labels = RenderTest;

// Counts the pixels of the current frame inside [x0, x1) x [y0, y1) (design units) that
// differ from `background`.
int InkIn(Renderer& r, int x0, int y0, int x1, int y1, Color4B background) {
  int ink = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!NearBy(r.readPixel(Vec2(x + 0.5f, y + 0.5f)), background, 24)) ++ink;
  return ink;
}

TEST_F(Labels, JapaneseTextInksInsideItsBoxOnly) {
  Label* label = Label::createWithTTF("下手番", kGameFont, 34);
  ASSERT_NE(label, nullptr);
  const Size size = label->getContentSize();
  // Three full-width characters at 34: about 100 wide and one line high.
  EXPECT_NEAR(size.width, 3 * 34, 12);
  EXPECT_GE(size.height, 34);
  EXPECT_LE(size.height, 60);

  label->setAnchorPoint(Vec2(0, 0));
  label->setPosition(100, 300);
  drawFrame(label);
  const int w = int(size.width), h = int(size.height);
  EXPECT_GT(InkIn(renderer(), 100, 300, 100 + w, 300 + h, kGrey), w * h / 10);
  // A band around the box stays clean.
  EXPECT_EQ(InkIn(renderer(), 90, 290, 100 + w + 10, 300, kGrey), 0);
  EXPECT_EQ(InkIn(renderer(), 90, 300 + h, 100 + w + 10, 300 + h + 10, kGrey), 0);
  EXPECT_EQ(InkIn(renderer(), 100 + w, 300, 100 + w + 10, 300 + h, kGrey), 0);
}

// The game's font has no arrows; the name entry's "[ランキング→設定]" draws its arrow from a
// system font beside it, as wide as that font's arrow, instead of an empty box.
TEST_F(Labels, ACharacterTheFontLacksComesFromTheFallback) {
  const char* kFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  if (!std::ifstream(kFallback)) GTEST_SKIP() << "no fallback font on this system";
  Label* arrow = Label::createWithTTF("→", kGameFont, 60);
  Label* reference = Label::createWithTTF("→", kFallback, 60);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(reference, nullptr);
  EXPECT_FLOAT_EQ(arrow->getContentSize().width, reference->getContentSize().width);
  // Mixed with the game font's own characters, the line is the sum of both.
  Label* mixed = Label::createWithTTF("設定→設定", kGameFont, 60);
  Label* kanji = Label::createWithTTF("設定設定", kGameFont, 60);
  EXPECT_NEAR(mixed->getContentSize().width,
              kanji->getContentSize().width + reference->getContentSize().width, 2);
  // The shaft of the arrow: a long run of ink across the middle of the line.
  arrow->setAnchorPoint(Vec2(0, 0));
  arrow->setPosition(100, 300);
  drawFrame(arrow);
  const Size size = arrow->getContentSize();
  int longest = 0;
  for (int y = 300; y < 300 + int(size.height); ++y) {
    int run = 0;
    for (int x = 100; x < 100 + int(size.width); ++x) {
      run = NearBy(renderer().readPixel(Vec2(x + 0.5f, y + 0.5f)), kGrey, 24) ? 0 : run + 1;
      longest = std::max(longest, run);
    }
  }
  EXPECT_GT(longest, size.width * 0.6f);
}

TEST_F(Labels, TextColourAndNodeColourBothTint) {
  Label* label = Label::createWithTTF("■", kGameFont, 60);
  ASSERT_NE(label, nullptr);
  label->setPosition(320, 568);
  label->setTextColor(Color4B(0, 0, 0, 255));
  drawFrame(label);
  EXPECT_PRED2(Near, at(320, 568), Color4B(0, 0, 0, 255));
  label->setTextColor(Color4B(255, 255, 255, 255));
  label->setColor(Color3B(255, 0, 0));
  drawFrame(label);
  EXPECT_PRED2(Near, at(320, 568), kRed);
}

TEST_F(Labels, FontThatIsNoFileFallsBackToTheGameFont) {
  Label* arial = Label::createWithTTF("00.0", "Arial", 24);
  ASSERT_NE(arial, nullptr);
  EXPECT_EQ(arial->getFontPath(), Label::systemFontPath());  // no game font in this content
  EXPECT_GT(arial->getContentSize().width, 0);

  // With the game font in the content folder, that is the fallback.
  std::string copy = ReadFile(Label::systemFontPath());
  ASSERT_FALSE(copy.empty());
  WriteFile(content_.file("game.otf"), copy);
  Label* named = Label::createWithTTF("歩", content_.file("game.otf"), 24);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->getFontPath(), content_.file("game.otf"));

  // Once the game's own font is in the content, "Arial" falls back to it, though it fell
  // back to the system's font before.
  WriteFile(content_.file(kGameFont), copy);
  Label* later = Label::createWithTTF("00.0", "Arial", 24);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->getFontPath(), content_.file(kGameFont));
}

TEST_F(Labels, WrapsAtTheWidthAndMeasuresTheHeight) {
  // Japanese breaks between any two characters.
  Label* jp = Label::createWithTTF("名前を入力してください八文字まで", kGameFont, 30, Size(200, 0));
  ASSERT_NE(jp, nullptr);
  ASSERT_GE(jp->getLines().size(), 2u);
  EXPECT_EQ(jp->getContentSize().width, 200);
  Label* oneLine = Label::createWithTTF("名", kGameFont, 30);
  const float lineHeight = oneLine->getContentSize().height;
  EXPECT_FLOAT_EQ(jp->getContentSize().height, lineHeight * jp->getLines().size());
  std::string joined;
  for (const std::string& line : jp->getLines()) {
    joined += line;
    Label* alone = Label::createWithTTF(line, kGameFont, 30);
    EXPECT_LE(alone->getContentSize().width, 200) << line;
  }
  EXPECT_EQ(joined, "名前を入力してください八文字まで");

  // A line never starts with closing punctuation: the character before comes down with it.
  Label* five = Label::createWithTTF("あいうえお", kGameFont, 30);
  const float fiveWide = five->getContentSize().width;
  Label* stop = Label::createWithTTF("あいうえお。かき", kGameFont, 30, Size(fiveWide + 2, 0));
  ASSERT_GE(stop->getLines().size(), 2u);
  EXPECT_EQ(stop->getLines()[0], "あいうえ");
  EXPECT_EQ(stop->getLines()[1].substr(0, 6), "お。");

  // Words stay whole where there are spaces; a newline always breaks.
  Label* en = Label::createWithTTF("What your name? Decide", kGameFont, 30, Size(180, 0));
  for (const std::string& line : en->getLines()) {
    EXPECT_EQ(line.find("Deci"), line.find("Decide")) << line;
    EXPECT_NE(line.front(), ' ');
  }
  Label* two = Label::createWithTTF("名前\n(後から)", kGameFont, 30);
  ASSERT_EQ(two->getLines().size(), 2u);
  EXPECT_EQ(two->getLines()[1], "(後から)");
  // A fixed height is kept whatever the text.
  Label* fixed = Label::createWithTTF("歩", kGameFont, 30, Size(100, 120));
  EXPECT_EQ(fixed->getContentSize(), Size(100, 120));
}

TEST_F(Labels, EmptyTextHasNoSizeAndDrawsNothing) {
  Label* empty = Label::createWithTTF("", kGameFont, 30);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getContentSize(), Size(0, 0));
  // Still a texture to measure and outline, with nothing in it.
  ASSERT_NE(empty->getTexture(), nullptr);
  EXPECT_NE(RenderTexture::create(int(empty->getTexture()->getContentSize().width) + 8, 8),
            nullptr);
  empty->setPosition(320, 568);
  drawFrame(empty);
  EXPECT_PRED2(Near, at(320, 568), kGrey);
  empty->setString("5");
  EXPECT_GT(empty->getContentSize().width, 0);
  EXPECT_GT(empty->getTexture()->getContentSize().width, 1);
  // A giant wrap box is cut to a picture the device can hold.
  Label* huge = Label::createWithTTF("歩", kGameFont, 30, Size(100000, 100000));
  ASSERT_NE(huge, nullptr);
  EXPECT_LE(huge->getTexture()->getPixelsWide(), 4096);
}

// The outline of the text kit: the text drawn black 24 times round a circle, source-alpha/one,
// into a render texture 2 x size larger than the picture.
RenderTexture* Outline(Sprite* sprite, int size) {
  Size picture = sprite->getTexture()->getContentSize();
  RenderTexture* outline =
      RenderTexture::create(int(picture.width + 2 * size), int(picture.height + 2 * size));
  if (!outline) return nullptr;
  Vec2 saved = sprite->getPosition();
  Color3B savedColour = sprite->getColor();
  BlendFunc savedBlend = sprite->getBlendFunc();
  sprite->setColor(Color3B(0, 0, 0));
  sprite->setBlendFunc(BlendFunc::ADDITIVE);
  Vec2 base(picture.width * sprite->getAnchorPoint().x + size,
            picture.height * sprite->getAnchorPoint().y + size);
  outline->begin();
  for (int a = 0; a < 360; a += 15) {
    float r = a * 0.017453292f;
    sprite->setPosition(base.x + std::sin(r) * size, base.y + std::cos(r) * size);
    outline->drawNode(sprite);
  }
  outline->end();
  sprite->setPosition(saved);
  sprite->setColor(savedColour);
  sprite->setBlendFunc(savedBlend);
  outline->getTexture()->setAntiAliasTexParameters();
  return outline;
}

using RenderTextures = RenderTest;

TEST_F(RenderTextures, OutlineOfASquareIsARingOfBlack) {
  Sprite* square = Sprite::create("white.png");  // 20 x 20
  ASSERT_NE(square, nullptr);
  RenderTexture* outline = Outline(square, 4);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->getTexture()->getContentSize(), Size(28, 28));

  SDL_Surface* pixels = outline->getTexture()->getImage();
  auto texel = [&](int x, int y) {
    auto* p = static_cast<uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
  };
  EXPECT_PRED2(Near, texel(14, 14), Color4B(0, 0, 0, 255));  // under the text
  EXPECT_PRED2(Near, texel(1, 14), Color4B(0, 0, 0, 255));   // the ring beside it
  EXPECT_EQ(texel(0, 0).a, 0);                               // the circle misses the corner
  EXPECT_FALSE(outline->getTexture()->getImage() == nullptr);
  EXPECT_TRUE(outline->getTexture()->isAntiAliased());

  // Shown over red behind the square itself: black ring, white square, red beyond.
  Node* root = Node::create();
  root->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
  outline->setPosition(320, 568);
  square->setPosition(320, 568);
  root->addChild(outline);
  root->addChild(square);
  drawFrame(root);
  EXPECT_PRED2(Near, at(320, 568), kWhite);
  EXPECT_PRED2(Near, at(320 - 12, 568), Color4B(0, 0, 0, 255));
  EXPECT_PRED2(Near, at(320 - 13.5f, 568 - 13.5f), kRed);
  EXPECT_PRED2(Near, at(320 - 20, 568), kRed);
}

TEST_F(RenderTextures, OutlinedLabelIsReadableOverWhite) {
  Label* label = Label::createWithTTF("投了しますか？", kGameFont, 30);
  ASSERT_NE(label, nullptr);
  label->setAnchorPoint(Vec2(0, 0));
  RenderTexture* outline = Outline(label, 4);
  ASSERT_NE(outline, nullptr);
  const Size text = label->getContentSize();
  EXPECT_EQ(outline->getTexture()->getContentSize(),
            Size(int(text.width + 8), int(text.height + 8)));

  // Anchor (0, 0): the outline's centre sits half the text above and right of the label.
  Node* root = Node::create();
  root->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
  label->setPosition(100, 500);
  outline->setPosition(100 + text.width / 2, 500 + text.height / 2);
  root->addChild(outline);
  root->addChild(label);
  drawFrame(root);
  // White text on white is readable only through its outline: dark ink inside the box...
  int dark = 0;
  for (int y = 496; y < 500 + text.height + 4; ++y)
    for (int x = 96; x < 100 + text.width + 4; ++x) {
      Color4B c = at(x + 0.5f, y + 0.5f);
      if (c.r < 80 && c.g < 80 && c.b < 80) ++dark;
    }
  EXPECT_GT(dark, int(text.width * text.height) / 20);
  // ... and none beyond the outline's reach.
  EXPECT_EQ(InkIn(renderer(), 60, 440, 100 + int(text.width) + 40, 490, kWhite), 0);
  renderer().saveScreenshot(std::string(SYOUGI_BINARY_DIR) + "/render-outline.png");
}

TEST_F(RenderTextures, HalfCoveredPixelsKeepTheirColour) {
  // Half-transparent red drawn into a cleared texture must come back red at half alpha
  // (not darkened), so it blends like any picture.
  RenderTexture* canvas = RenderTexture::create(10, 10);
  ASSERT_NE(canvas, nullptr);
  Sprite* red = Sprite::create("red.png");
  red->setOpacity(128);
  red->setPosition(5, 5);
  canvas->begin();
  canvas->drawNode(red);
  canvas->end();
  auto* p = static_cast<uint8_t*>(canvas->getTexture()->getImage()->pixels);
  EXPECT_PRED2(Near, Color4B(p[0], p[1], p[2], p[3]), Color4B(255, 0, 0, 128));
  EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
  EXPECT_EQ(RenderTexture::create(10, 100000), nullptr);
}

}  // namespace
}  // namespace rt::testing
