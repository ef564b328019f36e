/*
 * Checks where sprites, batches and colour layers land on screen by drawing small node trees and
 * reading pixels back. A table of cases covers placement, tint and draw order; later tests cover
 * failed creation, texture sharing, batch growth, textures made again after a device loss, and the
 * letterbox. Design coordinates are 640 x 1136 with y pointing up. Where a test makes its own
 * renderer the order of teardown matters, since SDL textures live no longer than the renderer that
 * made them.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "runtime/core/NotificationCenter.h"
#include "runtime/render/Label.h"
#include "runtime/render/LayerColor.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteBatchNode.h"

namespace rt::testing {
namespace {

using SpriteDrawing = RenderTest;

// build hangs its nodes under a root supplied by the loop; point is then read in design units and
// compared with expected through Near, not for equality.
struct DrawCase {
  const char* name;
  std::function<void(Node* root)> build;
  Vec2 point;
  Color4B expected;
};

// Each case builds a little tree and names one design point and the colour it must show.
TEST_F(SpriteDrawing, PutsTexelsWhereTheTransformSays) {
  const DrawCase cases[] = {
      {"centre of a centred sprite",
       [](Node* root) {
         Sprite* s = Sprite::create("red.png");
         s->setPosition(100, 200);
         root->addChild(s);
       },
       {100, 200},
       kRed},
      {"just outside its 32 x 32 square",
       [](Node* root) {
         // The square reaches 16 each way from its centre, so it covers y 184..216 and the probe
         // at 218 is 2 above it.
         Sprite* s = Sprite::create("red.png");
         s->setPosition(100, 200);
         root->addChild(s);
       },
       {100, 218},
       kGrey},
      {"anchor (0, 0) puts the square above and right of the position",
       [](Node* root) {
         Sprite* s = Sprite::create("red.png");
         // From its corner at 300 the square runs to 332, so 330 is red; a centred sprite would
         // stop at 316.
         s->setAnchorPoint(Vec2(0, 0));
         s->setPosition(300, 300);
         root->addChild(s);
       },
       {330, 330},
       kRed},
      {"anchor (0, 0): nothing below the position",
       [](Node* root) {
         Sprite* s = Sprite::create("red.png");
         s->setAnchorPoint(Vec2(0, 0));
         s->setPosition(300, 300);
         root->addChild(s);
       },
       {310, 295},
       kGrey},
      {"the picture's left half (y down in the file) is on the left",
       [](Node* root) {
         Sprite* s = Sprite::create("halves.png");
         s->setPosition(320, 568);
         root->addChild(s);
       },
       {310, 568},
       kRed},
      {"flipped in x the left shows the right half",
       [](Node* root) {
         Sprite* s = Sprite::create("halves.png");
         s->setPosition(320, 568);
         s->setFlippedX(true);
         root->addChild(s);
       },
       {310, 568},
       kBlue},
      {"a negative x scale mirrors like a flip",
       [](Node* root) {
         Sprite* s = Sprite::create("halves.png");
         s->setPosition(320, 568);
         s->setScaleX(-1);
         root->addChild(s);
       },
       {310, 568},
       kBlue},
      {"mirrored and flipped comes back as drawn",
       [](Node* root) {
         Sprite* s = Sprite::create("halves.png");
         s->setPosition(320, 568);
         s->setScaleX(-1);
         s->setFlippedX(true);
         root->addChild(s);
       },
       {310, 568},
       kRed},
      {"rotated 90 degrees clockwise the left half comes on top",
       [](Node* root) {
         Sprite* s = Sprite::create("halves.png");
         s->setPosition(320, 568);
         // Positive angles turn clockwise: the red end, x 300..320 before turning, swings up to y
         // 568..588.
         s->setRotation(90);
         root->addChild(s);
       },
       {320, 578},
       kRed},
      {"a texture rectangle shows only that part",
       [](Node* root) {
         // The part covers x 310..330. The whole picture would cover 300..340 and show red at 312,
         // so blue proves the cut.
         Sprite* s = Sprite::create("halves.png", Rect(20, 0, 20, 20));
         s->setPosition(320, 568);
         root->addChild(s);
       },
       {312, 568},
       kBlue},
      {"scale 3 reaches three times as far",
       [](Node* root) {
         Sprite* s = Sprite::create("red.png");
         s->setPosition(320, 568);
         s->setScale(3);
         root->addChild(s);
       },
       {320 + 45, 568},
       kRed},
      {"a scaled parent carries its child",
       [](Node* root) {
         Node* parent = Node::create();
         parent->setPosition(100, 100);
         // The scale reaches the child's size as well as its position: its half width of 16
         // becomes 32, so red runs to x 232.
         parent->setScale(2);
         Sprite* s = Sprite::create("red.png");
         s->setPosition(50, 50);  // lands at 100 + 2 x 50 = 200
         parent->addChild(s);
         root->addChild(parent);
       },
       {200 + 30, 200},
       kRed},
      {"colour tints a white picture",
       [](Node* root) {
         Sprite* s = Sprite::create("white.png");
         s->setPosition(50, 50);
         s->setColor(Color3B(0, 255, 0));
         root->addChild(s);
       },
       {50, 50},
       kGreen},
      {"half opacity over grey",
       [](Node* root) {
         Sprite* s = Sprite::create("white.png");
         s->setPosition(50, 50);
         // 128 / 255 is about 0.502: white gives 128 and a background of about 40 gives 0.498 x 40
         // = 20, together 148.
         s->setOpacity(128);
         root->addChild(s);
       },
       {50, 50},
       Color4B(148, 148, 148, 255)},
      {"an invisible sprite draws nothing",
       [](Node* root) {
         Sprite* s = Sprite::create("red.png");
         s->setPosition(50, 50);
         s->setVisible(false);
         root->addChild(s);
       },
       {50, 50},
       kGrey},
      {"higher z draws on top",
       [](Node* root) {
         Sprite* top = Sprite::create("red.png");
         Sprite* below = Sprite::create("white.png");
         top->setPosition(50, 50);
         below->setPosition(50, 50);
         // z beats the order of adding: drawn as added, white would cover red.
         root->addChild(top, 2);
         root->addChild(below, 1);
       },
       {50, 50},
       kRed},
      {"a colour layer fills what it covers",
       [](Node* root) {
         LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 100, 50);
         // The position is the layer's bottom left corner, giving x 400..500 and y 900..950.
         // Centred there it would end at y 925 and miss the probe.
         layer->setPosition(400, 900);
         root->addChild(layer);
       },
       {450, 940},
       kBlue},
      {"a colour layer covers the design area by default",
       [](Node* root) { root->addChild(LayerColor::create(Color4B(0, 255, 0, 255))); },
       {639, 1},
       kGreen},
  };
  for (const DrawCase& c : cases) {
    Node* root = Node::create();
    c.build(root);
    drawFrame(root);
    EXPECT_PRED2(Near, at(c.point.x, c.point.y), c.expected)
        << c.name << ": got " << at(c.point.x, c.point.y);
    // The case's nodes are finished with once its pixel is read, so the pool is emptied here
    // instead of growing with each case. root must not be used after this.
    AutoreleasePool::current().clear();
  }
}

TEST_F(SpriteDrawing, MissingPictureGivesNoSprite) {
  // Failure comes back as null, not as an empty sprite, so callers have to check before use.
  EXPECT_EQ(Sprite::create("no-such-picture.png"), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrameName("koma99.png"), nullptr);
  EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteDrawing, ContentSizeIsThePictureOrItsRectangle) {
  Sprite* whole = Sprite::create("halves.png");
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->getContentSize(), Size(40, 20));
  EXPECT_EQ(whole->getTexture()->getPixelsWide(), 40);
  Sprite* part = Sprite::create("halves.png", Rect(20, 0, 20, 20));
  EXPECT_EQ(part->getContentSize(), Size(20, 20));
  // Both come from the one cached texture.
  EXPECT_EQ(whole->getTexture(), part->getTexture());
  EXPECT_EQ(TextureCache::getInstance()->size(), 1u);
}

TEST_F(SpriteDrawing, BatchTakesSpritesOnlyAndGrowsPastItsCapacity) {
  // The capacity of 29 is below the 40 sprites added later, so the batch has to grow on the way.
  SpriteBatchNode* batch = SpriteBatchNode::create("white.png", 29);
  ASSERT_NE(batch, nullptr);
  batch->addChild(Node::create(), 1);
  batch->addChild(Node::create());
  EXPECT_EQ(batch->getChildrenCount(), 0u);
  for (int i = 0; i < 40; ++i) {
    Sprite* s = Sprite::createWithTexture(batch->getTexture());
    s->setPosition(20 + 15 * i, 500);
    batch->addChild(s, 1);
  }
  EXPECT_EQ(batch->getChildrenCount(), 40u);
  EXPECT_GE(batch->getCapacity(), 40u);

  // A child lifted to a higher z inside the batch draws over its neighbours.
  Sprite* lifted = static_cast<Sprite*>(batch->getChildren()[3]);
  lifted->setColor(Color3B(0, 0, 255));
  batch->reorderChild(lifted, 10);
  drawFrame(batch);
  // Sprites are 20 wide and 15 apart. The lifted one covers x 55..75 and the next 70..90, so the
  // probe at 74 is in the strip they share, where the later sprite would otherwise be on top.
  EXPECT_PRED2(Near, at(20 + 15 * 3 + 9, 500), kBlue);  // where it overlaps the next sprite
  EXPECT_PRED2(Near, at(20 + 15 * 39, 500), kWhite);
}

TEST_F(SpriteDrawing, TexturesSurviveADeviceResetAndAPassingRenderer) {
  Sprite* s = Sprite::create("red.png");
  ASSERT_NE(s, nullptr);
  s->setPosition(100, 100);
  Label* text = Label::createWithTTF("■", "rounded-mplus-1c-bold.ttf", 40);
  text->setPosition(300, 100);
  Node* root = Node::create();
  root->addChild(s);
  root->addChild(text);
  // The device loses every texture; the director posts this when SDL reports it.
  Texture::dropAllDeviceTextures();
  // The Texture object outlives its SDL handle, so the sprite keeps its pointer and needs only a
  // new device texture behind it.
  ASSERT_EQ(s->getTexture()->sdl(), nullptr);
  TextureCache::destroyInstance();  // labels are refilled with or without a cache
  NotificationCenter::getInstance()->post(kEventRendererReset);
  ASSERT_NE(s->getTexture()->sdl(), nullptr);
  ASSERT_NE(text->getTexture()->sdl(), nullptr);
  drawFrame(root);
  EXPECT_PRED2(Near, at(100, 100), kRed);
  EXPECT_PRED2(Near, at(300, 100), kWhite);

  // A second renderer comes and goes (a window opened and closed): textures made again for
  // the one that stays.
  SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* otherSdl = SDL_CreateSoftwareRenderer(other);
  auto passing = std::make_unique<Renderer>(otherSdl, Size(64, 64));
  // Constructing a Renderer makes it the current one, so the reloadAll below runs while the
  // fixture's renderer is not current.
  EXPECT_EQ(Renderer::getInstance(), passing.get());
  Texture::reloadAll();
  // Teardown goes from the wrapper to the SDL renderer to the surface it draws on.
  // SDL_DestroyRenderer frees the textures made on it, so a texture tied to the passing renderer
  // would be unusable in the draw that follows.
  passing.reset();
  SDL_DestroyRenderer(otherSdl);
  SDL_FreeSurface(other);
  EXPECT_EQ(Renderer::getInstance(), &renderer());
  drawFrame(root);
  EXPECT_PRED2(Near, at(100, 100), kRed);
  EXPECT_PRED2(Near, at(300, 100), kWhite);
}

TEST_F(SpriteDrawing, LetterboxMapsTheDesignIntoAnyWindow) {
  // An 800 x 800 output shows the 640 x 1136 design 450 pixels wide, with bars left and right.
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 800, 800, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(wide);
  {
    Renderer boxed(sdl, Size(640, 1136));
    // 800 / 1136 is about 0.704, and 640 times that is 450.7, rounded up to 451. The space left
    // over puts 174 pixels of bar on the left.
    EXPECT_EQ(boxed.getViewport().w, 451);
    EXPECT_EQ(boxed.getViewport().h, 800);
    Sprite* s = Sprite::create("red.png");
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(0, 0);
    boxed.beginFrame(kGrey);
    s->visit(boxed, glm::mat3(1.0f));
    // Read back through the letterbox: design points, and the design area alone.
    EXPECT_PRED2(Near, boxed.readPixel(Vec2(5, 5)), kRed);
    EXPECT_PRED2(Near, boxed.readPixel(Vec2(100, 100)), kGrey);
    SDL_Surface* shot = boxed.readPixels();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 451);
    // Second row from the bottom, second pixel: rows run downwards, pitch bytes apart, with 4
    // bytes to a pixel.
    auto* corner = static_cast<uint8_t*>(shot->pixels) + (shot->h - 2) * shot->pitch + 4;
    EXPECT_PRED2(Near, Color4B(corner[0], corner[1], corner[2], corner[3]), kRed);
    SDL_FreeSurface(shot);
    boxed.endFrame();
    auto pixel = [&](int x, int y) {
      auto* p = static_cast<uint8_t*>(wide->pixels) + y * wide->pitch + x * 4;
      return Color4B(p[0], p[1], p[2], p[3]);
    };
    // The design's bottom-left corner is the letterbox's bottom-left corner.
    EXPECT_PRED2(Near, pixel(174 + 5, 795), kRed);
    EXPECT_PRED2(Near, pixel(100, 795), Color4B(0, 0, 0, 255));  // the bar
    // At this scale the 32 unit sprite is about 23 pixels wide, so 30 across and 100 up is past it
    // but still in the design area.
    EXPECT_PRED2(Near, pixel(174 + 30, 700), kGrey);
    // The sprite and the cached texture belong to this renderer, so they are let go while it still
    // exists. boxed itself ends with the block, before SDL_DestroyRenderer.
    AutoreleasePool::current().clear();
    TextureCache::destroyInstance();
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(wide);
}

}  // namespace
}  // namespace rt::testing
