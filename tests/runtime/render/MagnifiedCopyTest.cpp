// A picture drawn much larger than the screen and across its edges, as the stage map is drawn
// at four times: only the part on screen is copied, and every texel still lands where the
// transform puts it, mirrored or not, with the edge texels cut part way.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "runtime/render/Sprite.h"

namespace rt::testing {
namespace {

using MagnifiedCopy = RenderTest;

constexpr int kTexels = 64;
constexpr float kScale = 8;

// Every texel its own colour.
Color4B TexelColour(int u, int v) { return Color4B(u * 4, v * 4, 128, 255); }

TEST_F(MagnifiedCopy, TexelsOnScreenLandWhereTheTransformPutsThem) {
  WritePicture(content_.file("texels.png"), kTexels, kTexels, TexelColour);
  struct Case {
    Vec2 origin;  // design position of the picture's lower left corner (before mirroring)
    bool flipX, flipY;
  } const cases[] = {
      {{-301, -203}, false, false},  // over the left and bottom edges, texels cut part way
      {{397, 901}, false, false},    // over the right and top edges
      {{-301, 901}, true, false},       {{397, -203}, false, true}, {{-100, 700}, true, true},
      {{60.5f, 300.25f}, false, false},  // wholly on screen, off the pixel grid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "origin " << c.origin.x << "," << c.origin.y << " flip " << c.flipX << c.flipY);
    Node* root = Node::create();
    Sprite* sprite = Sprite::create("texels.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(c.origin);
    sprite->setScale(kScale);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    root->addChild(sprite);
    drawFrame(root);
    int checked = 0, wrong = 0;
    // The middle of each texel's square on screen.
    for (int i = 0; i < kTexels; ++i) {
      for (int j = 0; j < kTexels; ++j) {
        const float x = c.origin.x + (i + 0.5f) * kScale, y = c.origin.y + (j + 0.5f) * kScale;
        if (x < 1 || x > kWidth - 1 || y < 1 || y > kHeight - 1) continue;
        // The picture's rows run down; design y runs up.
        const int u = c.flipX ? kTexels - 1 - i : i;
        const int v = c.flipY ? j : kTexels - 1 - j;
        ++checked;
        if (!Near(at(x, y), TexelColour(u, v))) {
          if (++wrong <= 3)
            ADD_FAILURE() << "origin " << c.origin.x << "," << c.origin.y << " flip " << c.flipX
                          << c.flipY << ": at " << x << "," << y << " " << at(x, y)
                          << " instead of texel " << u << "," << v;
        }
      }
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(wrong, 0);
    // Nothing beyond the picture's edges that lie on screen.
    const float right = c.origin.x + kTexels * kScale, top = c.origin.y + kTexels * kScale;
    if (right < kWidth - 2) EXPECT_EQ(at(right + 1, 500), kGrey);
    if (top < kHeight - 2) EXPECT_EQ(at(320, top + 1), kGrey);
  }
}

TEST_F(MagnifiedCopy, APictureWhollyOffScreenDrawsNothing) {
  WritePicture(content_.file("texels.png"), kTexels, kTexels, TexelColour);
  for (Vec2 origin : {Vec2(-520, 300), Vec2(640, 300), Vec2(100, 1136), Vec2(100, -513)}) {
    Node* root = Node::create();
    Sprite* sprite = Sprite::create("texels.png");
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(origin);
    sprite->setScale(kScale);
    root->addChild(sprite);
    drawFrame(root);
    for (Vec2 p : {Vec2(1, 300), Vec2(639, 300), Vec2(100, 1), Vec2(100, 1135)})
      EXPECT_EQ(at(p.x, p.y), kGrey) << origin.x << "," << origin.y;
  }
}

}  // namespace
}  // namespace rt::testing
