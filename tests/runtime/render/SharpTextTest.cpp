// Text in a window that shows the design twice its size: labels and the outlines drawn from
// them hold two pixels per design unit, while their sizes in design units, and so every
// layout, stay what they are in a window of the design's own size.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <SDL_image.h>

#include "runtime/core/Director.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Label.h"
#include "runtime/render/LayerColor.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/TextureCache.h"

namespace rt::testing {
namespace {

class SharpText : public ::testing::Test {
 protected:
  void SetUp() override {
    director().end();
    Director::WindowOptions window;
    window.width = 1280;
    window.height = 2272;
    window.hidden = true;
    ASSERT_TRUE(director().openWindow(window));
    ASSERT_FLOAT_EQ(director().getRenderer()->getPixelScale(), 2.0f);
  }
  void TearDown() override {
    director().end();
    TextureCache::destroyInstance();
    director().closeWindow();
  }
  static Director& director() { return *Director::getInstance(); }
};

TEST_F(SharpText, LabelsAreDrawnAtTheWindowsScaleAndKeepTheirDesignSize) {
  // Made as in a window of the design's size, then shown in this one.
  director().setOutputSizeForTesting(640, 1136);
  Label* label = Label::createWithTTF("王手をかけた", "rounded-mplus-1c-bold.ttf", 40);
  ASSERT_NE(label, nullptr);
  const Size designSize = label->getContentSize();
  EXPECT_NEAR(label->getTexture()->getPixelsWide(), designSize.width, 1);

  director().setOutputSizeForTesting(1280, 2272);
  Scene* scene = Scene::create();
  label->setPosition(320, 568);
  scene->addChild(label);
  director().runWithScene(scene);
  director().step(1.0f / 60);
  EXPECT_EQ(label->getContentSize(), designSize) << "layout does not follow the window";
  EXPECT_FLOAT_EQ(label->getTexture()->getDensity(), 2.0f);
  EXPECT_NEAR(label->getTexture()->getPixelsWide(), 2 * designSize.width, 1);
  EXPECT_NEAR(label->getTexture()->getPixelsHigh(), 2 * designSize.height, 1);
  EXPECT_NEAR(label->getTexture()->getContentSize().width, designSize.width, 0.5f);

  // The window made the design's own size: one pixel per unit again at the next frame.
  SDL_SetWindowSize(director().getWindow(), 640, 1136);
  director().step(1.0f / 60);
  ASSERT_FLOAT_EQ(director().getRenderer()->getPixelScale(), 1.0f);
  EXPECT_NEAR(label->getTexture()->getPixelsWide(), designSize.width, 1);
  EXPECT_EQ(label->getContentSize(), designSize);
}

TEST_F(SharpText, RenderTexturesHoldTheSameDensityAndFillTheirWholeArea) {
  RenderTexture* picture = RenderTexture::create(50, 20);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getContentSize(), Size(50, 20));
  EXPECT_EQ(picture->getTarget()->getPixelsWide(), 100);
  EXPECT_EQ(picture->getTarget()->getPixelsHigh(), 40);
  LayerColor* fill = LayerColor::create(Color4B(255, 255, 255, 255), 25, 20);
  ASSERT_TRUE(picture->begin());
  picture->drawNode(fill);  // the left half, in units
  picture->end();
  SDL_Surface* image = picture->getTexture()->getImage();
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->w, 100);
  auto alpha = [&](int x, int y) {
    return static_cast<uint8_t*>(image->pixels)[y * image->pitch + x * 4 + 3];
  };
  EXPECT_EQ(alpha(1, 1), 255);
  EXPECT_EQ(alpha(48, 38), 255) << "the fill reaches its 25th unit";
  EXPECT_EQ(alpha(52, 20), 0);
  EXPECT_EQ(alpha(98, 20), 0);
  EXPECT_EQ(picture->getTexture()->getContentSize(), Size(50, 20));
}

TEST_F(SharpText, ScreenshotOfOutlinedTextInADoubleSizeWindow) {
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(40, 110, 60, 255)), -1);
  Label* label = Label::createWithTTF("詰み 勝ち", "rounded-mplus-1c-bold.ttf", 60);
  ASSERT_NE(label, nullptr);
  // An outline as the text kit draws it: copies round a circle into a render texture.
  const Size box = label->getContentSize();
  RenderTexture* outline = RenderTexture::create(int(box.width) + 8, int(box.height) + 8);
  ASSERT_NE(outline, nullptr);
  label->setColor(Color3B(0, 0, 0));
  label->setBlendFunc(BlendFunc::ADDITIVE);
  label->setAnchorPoint(Vec2(0.5f, 0.5f));
  outline->begin();
  for (int a = 0; a < 360; a += 15) {
    float r = a * 0.017453292f;
    label->setPosition(box.width / 2 + 4 + std::sin(r) * 4, box.height / 2 + 4 + std::cos(r) * 4);
    outline->drawNode(label);
  }
  outline->end();
  label->setColor(Color3B(255, 220, 90));
  label->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
  label->setPosition(320, 568);
  outline->setPosition(320, 568);
  scene->addChild(outline);
  scene->addChild(label);
  director().runWithScene(scene);
  director().step(1.0f / 60);
  const std::string shot = std::string(SYOUGI_BINARY_DIR) + "/sharp_text.png";
  ASSERT_TRUE(director().saveScreenshot(shot));
  EXPECT_FLOAT_EQ(outline->getTexture()->getDensity(), 2.0f);
  // The middle of it at its own pixels, to look at the edges of the letters.
  SDL_Surface* whole = IMG_Load(shot.c_str());
  ASSERT_NE(whole, nullptr);
  SDL_Surface* crop = SDL_CreateRGBSurfaceWithFormat(0, 600, 200, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect middle{whole->w / 2 - 300, whole->h / 2 - 100, 600, 200};
  SDL_BlitSurface(whole, &middle, crop, nullptr);
  EXPECT_EQ(IMG_SavePNG(crop, (std::string(SYOUGI_BINARY_DIR) + "/sharp_text_crop.png").c_str()),
            0);
  SDL_FreeSurface(crop);
  SDL_FreeSurface(whole);
}

}  // namespace
}  // namespace rt::testing
