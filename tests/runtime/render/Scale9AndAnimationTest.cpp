/*
 * Checks nine-slice sprites and frame-by-frame animation by drawing or stepping them and comparing
 * the outcome with positions and times worked out by hand. The nine-slice tests build a sprite
 * from a small picture, give it a preferred size, draw it once and read single pixels on both
 * sides of each expected edge. The animation tests step the action directly, with no director or
 * scene, so time moves only by the amounts passed in. The pictures, the grey background and the
 * clean-up of the caches come from the shared fixture.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "runtime/actions/Composites.h"
#include "runtime/core/NotificationCenter.h"
#include "runtime/render/Scale9Sprite.h"
#include "runtime/render/Sprite.h"

namespace rt::testing {
namespace {

using NineSlice = RenderTest;

// "frame.png" is 30 x 30: a 10-pixel blue border round a green centre; insets name the centre.
TEST_F(NineSlice, StretchesTheCentreAndKeepsTheBorder) {
  // The empty first rectangle takes the whole picture, as the original size of 30 x 30 confirms.
  Scale9Sprite* frame = Scale9Sprite::create("frame.png", Rect(), Rect(10, 10, 10, 10));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getOriginalSize(), Size(30, 30));
  // Scaling the picture as a whole would widen the left border to about 67 (10 * 200 / 30), so
  // green at x = 112 proves that only the centre stretched.
  frame->setPreferredSize(Size(200, 100));
  EXPECT_EQ(frame->getContentSize(), Size(200, 100));
  frame->setAnchorPoint(Vec2(0, 0));
  frame->setPosition(100, 100);
  drawFrame(frame);
  struct {
    float x, y;
    Color4B colour;
  } probes[] = {
      {105, 150, kBlue},                      // left border, still 10 wide
      {112, 150, kGreen},                     // just inside it
      {200, 150, kGreen},                     // stretched centre
      {295, 150, kBlue},                      // right border
      {288, 150, kGreen}, {200, 195, kBlue},  // top border
      {200, 105, kBlue},                      // bottom border
      {105, 195, kBlue},                      // corner
      {200, 205, kGrey},                      // outside
      {305, 150, kGrey},
  };
  for (const auto& p : probes)
    EXPECT_PRED2(Near, at(p.x, p.y), p.colour) << p.x << ", " << p.y << ": " << at(p.x, p.y);
}

TEST_F(NineSlice, SmallerThanItsCornersShrinksThem) {
  Scale9Sprite* frame = Scale9Sprite::create("frame.png", Rect(), Rect(10, 10, 10, 10));
  // The two borders need 20 pixels each way and get 10, so they have to shrink to 5 each. The
  // sprite then covers 100 to 110, which leaves x = 111 grey.
  frame->setPreferredSize(Size(10, 10));
  frame->setAnchorPoint(Vec2(0, 0));
  frame->setPosition(100, 100);
  drawFrame(frame);
  EXPECT_PRED2(Near, at(105, 105), kBlue);  // all border, no centre
  EXPECT_PRED2(Near, at(111, 105), kGrey);
}

TEST_F(NineSlice, ButtonStyleInsetsOfOnePixelStretchTheMiddle) {
  // The buttons' form: insets (w/2, h/2, 1, 1) keep the picture's halves as corners.
  Scale9Sprite* button = Scale9Sprite::create("halves.png", Rect(), Rect(20, 10, 1, 1));
  button->setPreferredSize(Size(300, 60));
  // The position is the sprite's centre here, so it covers x 170 to 470 and y 538 to 598. The
  // probe at (171, 597) lies one pixel inside the upper-left corner.
  button->setPosition(320, 568);
  drawFrame(button);
  EXPECT_PRED2(Near, at(320 - 140, 568), kRed);
  EXPECT_PRED2(Near, at(320 + 140, 568), kBlue);
  EXPECT_PRED2(Near, at(320 - 149, 568 + 29), kRed);
  EXPECT_EQ(Scale9Sprite::create("missing.png"), nullptr);
}

using FrameAnimation = RenderTest;

TEST_F(FrameAnimation, ShowsEachFrameForItsDelayAndCanRestoreTheFirst) {
  Texture* sheet = TextureCache::getInstance()->addImage("halves.png");
  SpriteFrame* red = SpriteFrame::create(sheet, Rect(0, 0, 20, 20));
  SpriteFrame* blue = SpriteFrame::create(sheet, Rect(20, 0, 20, 20));
  Animation* animation = Animation::create();
  animation->addSpriteFrame(red);
  animation->addSpriteFrame(blue);
  ASSERT_TRUE(animation->addSpriteFrameWithFile("white.png"));
  // A failed add must not leave an empty frame behind: the duration below stays at three frames of
  // 0.1 s.
  EXPECT_FALSE(animation->addSpriteFrameWithFile("missing.png"));
  animation->setDelayPerUnit(0.1f);
  animation->setRestoreOriginalFrame(true);
  EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
  AnimationCache::getInstance()->addAnimation(animation, "blink");
  ASSERT_EQ(AnimationCache::getInstance()->getAnimation("blink"), animation);
  EXPECT_EQ(AnimationCache::getInstance()->getAnimation("none"), nullptr);

  Sprite* sprite = Sprite::create("frame.png");
  SpriteFrame* original = sprite->getSpriteFrame();
  // Held until the comparison at the end, because the sprite shows other frames in between.
  original->retain();
  Animate* animate = Animate::create(AnimationCache::getInstance()->getAnimation("blink"));
  ASSERT_NE(animate, nullptr);
  // No action manager holds the action while it is stepped by hand, so the test keeps its own
  // reference until the release below.
  animate->retain();
  animate->startWithTarget(sprite);
  // Frames change at 0.1 and 0.2 s of the scheduler's time.
  const struct {
    float dt;
    SpriteFrame* shown;
    const char* what;
  } steps[] = {
      {0.05f, red, "first frame until 0.1 s"},
      {0.06f, blue, "second frame from 0.1 s"},
      {0.09f, blue, "still the second at 0.2 s - 0.01"},
      {0.02f, nullptr, "third frame (white picture) from 0.2 s"},
  };
  // The steps add up: 0.05 and then 0.06 make 0.11, just past the first change. The white picture
  // has its own texture, so the last step is checked by texture instead of by frame.
  for (const auto& s : steps) {
    animate->step(s.dt);
    if (s.shown)
      EXPECT_TRUE(sprite->isFrameDisplayed(s.shown)) << s.what;
    else
      EXPECT_EQ(sprite->getTexture(), TextureCache::getInstance()->getTextureForKey("white.png"))
          << s.what;
  }
  // Runs well past the total of 0.3 s. The original frame is looked for only after stop().
  animate->step(0.2f);
  EXPECT_TRUE(animate->isDone());
  animate->stop();
  EXPECT_TRUE(sprite->isFrameDisplayed(original)) << "the first frame comes back";
  original->release();
  animate->release();
  EXPECT_EQ(Animate::create(Animation::create()), nullptr);  // nothing to play
}

TEST_F(FrameAnimation, RepeatsForeverFromTheFrameCache) {
  Texture* sheet = TextureCache::getInstance()->addImage("halves.png");
  SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(sheet, Rect(0, 0, 20, 20)),
                                                  "a.png");
  SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(sheet, Rect(20, 0, 20, 20)),
                                                  "b.png");
  Animation* animation = Animation::create();
  ASSERT_TRUE(animation->addSpriteFrameWithName("a.png"));
  ASSERT_TRUE(animation->addSpriteFrameWithName("b.png"));
  // An unknown name adds nothing, so a pass stays at two frames, 1 s.
  EXPECT_FALSE(animation->addSpriteFrameWithName("c.png"));
  animation->setDelayPerUnit(0.5f);
  Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");
  RepeatForever* forever = RepeatForever::create(Animate::create(animation));
  forever->retain();
  forever->startWithTarget(sprite);
  SpriteFrame* b = SpriteFrameCache::getInstance()->getSpriteFrameByName("b.png");
  SpriteFrame* a = SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png");
  // One pass is two frames of 0.5 s; passes follow one another without end.
  forever->step(0.25f);
  EXPECT_TRUE(sprite->isFrameDisplayed(a));
  // The quarter-second start puts each check in the middle of a frame (0.75, 1.25, 1.75 and so
  // on), where rounding of the summed time cannot change the answer.
  for (int pass = 0; pass < 4; ++pass) {
    forever->step(0.5f);  // three quarters into the pass
    EXPECT_TRUE(sprite->isFrameDisplayed(b)) << pass;
    forever->step(0.5f);  // a quarter into the next pass
    EXPECT_TRUE(sprite->isFrameDisplayed(a)) << pass;
  }
  EXPECT_FALSE(forever->isDone());
  forever->release();
}

}  // namespace
}  // namespace rt::testing
