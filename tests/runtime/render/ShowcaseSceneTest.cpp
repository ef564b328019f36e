// A scene with every kind of drawing the screens use, run by the director frame by frame with
// no display: actions land where their maths says, and the screenshot shows each piece where
// it belongs.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "runtime/actions/Composites.h"
#include "runtime/actions/Tweens.h"
#include "runtime/core/Director.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Label.h"
#include "runtime/render/LayerColor.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Scale9Sprite.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteBatchNode.h"

namespace rt::testing {
namespace {

// Opaque, because the pixel reader below reports alpha 255 for every point it compares with this.
constexpr Color4B kField{0, 80, 0, 255};

// Plain pointers into one scene, with no ownership: the nodes live as long as the scene that holds
// them as children.
struct Showcase {
  Scene* scene = nullptr;
  Sprite* still = nullptr;
  Sprite* mover = nullptr;
  Sprite* eased = nullptr;
  Sprite* pulse = nullptr;
  Sprite* blinker = nullptr;
  Label* caption = nullptr;
};

// The text kit's outline: 24 black copies round a circle, source-alpha/one, into a render
// texture; placed centred on the label's box.
RenderTexture* OutlineOf(Label* label, int size) {
  // The margin of `size` on each side leaves room for copies shifted that far in every direction.
  Size picture = label->getTexture()->getContentSize();
  RenderTexture* outline =
      RenderTexture::create(int(picture.width + 2 * size), int(picture.height + 2 * size));
  // The label itself is moved about to draw the copies, so its place is put back afterwards.
  Vec2 saved = label->getPosition();
  label->setColor(Color3B(0, 0, 0));
  label->setBlendFunc(BlendFunc::ADDITIVE);
  outline->begin();
  // Steps of 15 degrees, turned into radians by the factor pi / 180.
  for (int a = 0; a < 360; a += 15) {
    float r = a * 0.017453292f;
    // Positions are inside the render texture, whose lower left corner is the origin. With anchor
    // (0, 0) and size 4 the first copy, at angle 0, goes to (4, 8): the margin plus a shift
    // straight up.
    label->setPosition(picture.width * label->getAnchorPoint().x + size + std::sin(r) * size,
                       picture.height * label->getAnchorPoint().y + size + std::cos(r) * size);
    outline->drawNode(label);
  }
  outline->end();
  label->setPosition(saved);
  // Colour and blending are set to fixed values, not to what they were before, so the label comes
  // back white whatever colour it had.
  label->setColor(Color3B(255, 255, 255));
  label->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
  outline->getTexture()->setAntiAliasTexParameters();
  return outline;
}

// Uses the director's own hidden window in place of the bare software renderer, so scenes, actions
// and screenshots run through the director. Only the content root is replaced; the search paths
// stay as they are.
class ShowcaseScene : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = FileUtils::getInstance()->getContentRoot();
    FileUtils::getInstance()->setContentRoot(content_.path());
    WritePicture(content_.file("red.png"), 32, 32, [](int, int) { return kRed; });
    WritePicture(content_.file("white.png"), 20, 20, [](int, int) { return kWhite; });
    WritePicture(content_.file("halves.png"), 40, 20,
                 [](int x, int) { return x < 20 ? kRed : kBlue; });
    WritePicture(content_.file("frame.png"), 30, 30, [](int x, int y) {
      return (x >= 10 && x < 20 && y >= 10 && y < 20) ? kGreen : kBlue;
    });
    Director::WindowOptions window;
    window.width = 640;
    window.height = 1136;
    window.hidden = true;
    ASSERT_TRUE(Director::getInstance()->openWindow(window));
  }

  // The order matters: the scene goes first, then objects waiting in the pool, then the caches, so
  // that textures are let go while the window and its renderer still exist.
  void TearDown() override {
    Director::getInstance()->end();
    AutoreleasePool::current().clear();
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    Director::getInstance()->closeWindow();
    FileUtils::getInstance()->setContentRoot(savedRoot_);
  }

  Showcase build() {
    Showcase s;
    s.scene = Scene::create();
    s.scene->addChild(LayerColor::create(kField), -10);

    s.still = Sprite::create("red.png");
    s.still->setPosition(100, 1000);
    s.scene->addChild(s.still);

    SpriteBatchNode* batch = SpriteBatchNode::create("white.png", 4);
    // Centres run from x = 56 to 584 in steps of 66. Pieces are 20 wide, so 46 units of field show
    // between neighbours.
    for (int i = 0; i < 9; ++i) {
      Sprite* piece = Sprite::createWithTexture(batch->getTexture());
      piece->setPosition(56 + 66 * i, 900);
      // The tint multiplies the white picture and gives pure blue.
      piece->setColor(Color3B(0, 0, 255));
      batch->addChild(piece, 1);
    }
    s.scene->addChild(batch, 3);

    Scale9Sprite* frame = Scale9Sprite::create("frame.png", Rect(), Rect(10, 10, 10, 10));
    // Centred at (320, 568), the frame covers x 170 to 470 and y 493 to 643, with borders 10 wide.
    frame->setPreferredSize(Size(300, 150));
    frame->setPosition(320, 568);
    s.scene->addChild(frame);

    s.caption = Label::createWithTTF("下手番", "rounded-mplus-1c-bold.ttf", 34);
    s.caption->setAnchorPoint(Vec2(0, 0));
    s.caption->setPosition(58, 225);
    // The outline is made once the caption has its anchor and position, which the helper keeps. It
    // is then centred on the caption's box and sits one level below it, so the white letters cover
    // the middle of the black copies.
    RenderTexture* outline = OutlineOf(s.caption, 4);
    Size box = s.caption->getContentSize();
    outline->setPosition(58 + box.width / 2, 225 + box.height / 2);
    s.scene->addChild(outline, 3);
    s.scene->addChild(s.caption, 4);

    s.mover = Sprite::create("red.png");
    s.mover->setPosition(100, 100);
    s.mover->runAction(MoveTo::create(1.0f, Vec2(400, 100)));
    s.scene->addChild(s.mover);

    s.eased = Sprite::create("white.png");
    s.eased->setPosition(500, 400);
    s.eased->runAction(EaseSineInOut::create(ScaleTo::create(1.0f, 3.0f)));
    s.scene->addChild(s.eased);

    s.pulse = Sprite::create("white.png");
    s.pulse->setPosition(500, 700);
    // One pass takes 1 s: up to double size in the first half, back to normal in the second.
    s.pulse->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, 2.0f), ScaleTo::create(0.5f, 1.0f)})));
    s.scene->addChild(s.pulse);

    s.blinker = Sprite::create("halves.png", Rect(0, 0, 20, 20));
    s.blinker->setPosition(320, 1050);
    Texture* sheet = s.blinker->getTexture();
    Animation* blink =
        Animation::createWithSpriteFrames({SpriteFrame::create(sheet, Rect(0, 0, 20, 20)),
                                           SpriteFrame::create(sheet, Rect(20, 0, 20, 20))},
                                          0.25f);
    s.blinker->runAction(RepeatForever::create(Animate::create(blink)));
    s.scene->addChild(s.blinker);
    return s;
  }

  TempFolder content_;
  std::string savedRoot_;
};

TEST_F(ShowcaseScene, ActionsFollowTheirMathsAndTheScreenshotShowsEveryPiece) {
  Showcase s = build();
  bool called = false;
  // A move to where the sprite already stands works as a half-second wait, so the call comes
  // before the check at 0.75 s and the sprite can still be probed at its first place.
  s.still->runAction(Sequence::create(
      {MoveTo::create(0.5f, Vec2(100, 1000)), CallFunc::create([&called] { called = true; })}));
  Director* director = Director::getInstance();
  director->runWithScene(s.scene);

  const float dt = 1.0f / 60;
  for (int i = 0; i < 45; ++i) director->step(dt);
  const float t = 0.75f;  // 45 frames
  // 100 + 300 * 0.75 = 325, the x probed in the screenshot below.
  EXPECT_NEAR(s.mover->getPositionX(), 100 + 300 * t, 0.01);
  EXPECT_FLOAT_EQ(s.mover->getPositionY(), 100);
  // The sine curve gives about 0.854 at 0.75, so the scale is about 2.71 and the half-width about
  // 27. That is why the probe 24 units from the centre is white.
  const float ease = -0.5f * (std::cos(float(M_PI) * t) - 1);
  EXPECT_NEAR(s.eased->getScale(), 1 + 2 * ease, 1e-3);
  // A quarter second into the shrinking half gives 2 - 0.5 = 1.5.
  EXPECT_NEAR(s.pulse->getScale(), 2 + (1 - 2) * (t - 0.5f) / 0.5f, 1e-3);  // on its way back
  EXPECT_TRUE(called);
  Texture* sheet = s.blinker->getTexture();
  // Two frames of 0.25 s make a pass of 0.5 s, so 0.75 s falls in the second frame of the second
  // pass.
  EXPECT_EQ(s.blinker->getTextureRect(), Rect(20, 0, 20, 20))
      << "fourth quarter-second: second frame";
  EXPECT_EQ(sheet, s.blinker->getTexture());

  const std::string shot = std::string(SYOUGI_BINARY_DIR) + "/showcase.png";
  ASSERT_TRUE(director->saveScreenshot(shot));
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr);
  // The loaded file may have another pixel layout; converting it fixes four bytes per pixel in the
  // order red, green, blue, alpha, which the reader below relies on.
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_EQ(image->w, 640);
  ASSERT_EQ(image->h, 1136);
  auto pixel = [&](float x, float y) {  // design point to image pixel (y down)
    // Design y = 0 is the bottom row, 1135, and y = 1000 is row 135.
    int px = int(x), py = 1136 - 1 - int(y);
    auto* p = static_cast<uint8_t*>(image->pixels) + py * image->pitch + px * 4;
    return Color4B(p[0], p[1], p[2], 255);
  };
  const struct {
    float x, y;
    Color4B colour;
    const char* what;
  } probes[] = {
      {100, 1000, kRed, "still sprite's centre"},
      {100, 1030, kField, "transparent beyond it"},
      {325, 100, kRed, "moved sprite where the move put it"},
      {100, 100, kField, "nothing left where it started"},
      {56 + 66 * 4, 900, kBlue, "a batched piece"},
      {56 + 66 * 4 + 30, 900, kField, "between two pieces"},
      {320, 568, kGreen, "nine-slice centre"},
      {320 - 145, 568, kBlue, "nine-slice left border"},
      {320, 568 + 70, kBlue, "nine-slice top border"},
      {320 - 160, 568, kField, "beyond the nine-slice"},
      {320 - 5, 1050, kBlue, "animated sprite on its second frame"},
      {500 + 24, 400, kWhite, "eased sprite grown past its own half-width of 10"},
  };
  for (const auto& p : probes)
    EXPECT_PRED2(Near, pixel(p.x, p.y), p.colour) << p.what << ": " << pixel(p.x, p.y);

  // The label's ink: white strokes and their black outline inside its box, none outside.
  Size box = s.caption->getContentSize();
  int white = 0, black = 0, stray = 0;
  // Scans the label's box with 10 more units on each side, so ink that spills out is seen.
  for (int y = 215; y < 225 + int(box.height) + 10; ++y)
    for (int x = 48; x < 58 + int(box.width) + 10; ++x) {
      Color4B c = pixel(x + 0.5f, y + 0.5f);
      // The box widened by the outline's 4 units: 54 is 58 - 4, and 62 is 58 + 4.
      bool inside = x >= 54 && x < 62 + box.width && y >= 221 && y < 229 + box.height;
      if (!inside) {
        if (!Near(c, kField)) ++stray;
      } else if (c.r > 220 && c.g > 220 && c.b > 220) {
        // Blended edge pixels inside the box match neither test and are not counted.
        ++white;
      } else if (c.r < 40 && c.g < 40 && c.b < 40) {
        ++black;
      }
    }
  // White and black must each fill more than a tenth of the box, so a missing label or a missing
  // outline fails.
  EXPECT_GT(white, int(box.width * box.height) / 10);
  EXPECT_GT(black, int(box.width * box.height) / 10);
  EXPECT_EQ(stray, 0);
  SDL_FreeSurface(image);
}

}  // namespace
}  // namespace rt::testing
