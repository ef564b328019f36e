// The director, drawing and input together in a real (hidden, headless) window whose shape is
// not the design's: taps land on the right design point, screenshots cover only the design
// area, fades darken the screen, a device reset brings pictures back, and a hundred scene
// changes with every kind of node leave nothing behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "runtime/actions/Composites.h"
#include "runtime/actions/Tweens.h"
#include "runtime/core/Director.h"
#include "runtime/core/Layer.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Scheduler.h"
#include "runtime/files/FileUtils.h"
#include "runtime/input/GestureLayer.h"
#include "runtime/render/Label.h"
#include "runtime/render/LayerColor.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Scale9Sprite.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteBatchNode.h"
#include "runtime/render/Texture.h"
#include "runtime/render/TextureCache.h"
#include "support/TempFolder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

constexpr int kWindowW = 900, kWindowH = 800;  // wider than the design: bars left and right

// A one-colour picture written as a real PNG.
void writePicture(const fs::path& path, int w, int h, Color4B c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// Reads a PNG the game wrote; (x, y) in image pixels, y down.
struct Picture {
  explicit Picture(const std::string& path) {
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() {
    if (image) SDL_FreeSurface(image);
  }
  Color4B at(int x, int y) const {
    auto* p = static_cast<const uint8_t*>(image->pixels) + y * image->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // A design point, for a picture of the whole design area at whatever size it was taken.
  Color4B atDesign(float x, float y) const {
    int px = std::min(image->w - 1, int(x * image->w / 640));
    int py = std::min(image->h - 1, int((1136 - y) * image->h / 1136));
    return at(px, py);
  }
  SDL_Surface* image = nullptr;
};

bool near(Color4B a, Color4B b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class SceneIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    // Screenshots stay in the build folder to be looked at; each test writes its own.
    // The pictures are read back by every test, so each test process paints its own:
    // tests run side by side, and one would read another's half-written file.
    folder_ = fs::path(SYOUGI_BINARY_DIR) / "scene-integration";
    fs::create_directories(folder_);
    ASSERT_FALSE(pictures_.path().empty());
    writePicture(pictures_.file("red.png"), 66, 75, {220, 20, 20, 255});
    writePicture(pictures_.file("frame.png"), 30, 30, {20, 20, 220, 255});
    savedRoot_ = FileUtils::getInstance()->getContentRoot();
    FileUtils::getInstance()->setContentRoot(pictures_.path());
    Director::WindowOptions window;
    window.width = kWindowW;
    window.height = kWindowH;
    window.hidden = true;
    ASSERT_TRUE(director().openWindow(window));
  }
  void TearDown() override {
    director().end();
    TextureCache::destroyInstance();
    director().closeWindow();
    FileUtils::getInstance()->setContentRoot(savedRoot_);
  }
  static Director& director() { return *Director::getInstance(); }
  std::string shot(const std::string& name) { return (folder_ / name).string(); }
  // Where a design point is in window coordinates, by the letterbox's arithmetic.
  static SDL_Point windowPointOf(Vec2 design) {
    SDL_Rect box = Director::computeLetterbox(kWindowW, kWindowH, {640, 1136});
    return {int(std::lround(box.x + design.x * box.w / 640)),
            int(std::lround(box.y + (1136 - design.y) * box.h / 1136))};
  }
  // `mouse` SDL_TOUCH_MOUSEID: the click SDL copies from a finger.
  static void click(SDL_Point p, Uint32 mouse = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = mouse;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = p.x;
    e.button.y = p.y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
  }

  TempFolder pictures_;
  fs::path folder_;
  std::string savedRoot_;
};

// A layer that claims touches landing on its sprite, hit-tested in the sprite's own space.
class TapTarget : public Layer {
 public:
  static TapTarget* create() { return createAutoreleased<TapTarget>(); }
  bool init() override {
    if (!Layer::init()) return false;
    piece = Sprite::create("red.png");
    if (!piece) return false;
    piece->setPosition(500, 300);
    addChild(piece);
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
  }
  bool onTouchBegan(Touch* touch) override {
    began = touch->getLocation();
    Vec2 local = piece->convertToNodeSpace(touch->getLocation());
    return Rect(Vec2(), piece->getContentSize()).containsPoint(local);
  }
  void onTouchEnded(Touch*) override { ++hits; }
  Sprite* piece = nullptr;
  Vec2 began{-1, -1};
  int hits = 0;
};

TEST_F(SceneIntegration, AClickInALetterboxedWindowLandsOnTheDesignPointUnderIt) {
  Scene* scene = Scene::create();
  TapTarget* target = TapTarget::create();
  ASSERT_NE(target, nullptr);
  scene->addChild(target);
  director().runWithScene(scene);
  const SDL_Rect& box = director().getLetterbox();
  EXPECT_EQ(box.w, 451);
  EXPECT_EQ(box.h, 800);
  EXPECT_EQ(box.x, 224);

  click(windowPointOf({500, 300}));
  director().step(1.f / 60);
  EXPECT_NEAR(target->began.x, 500, 1.5);
  EXPECT_NEAR(target->began.y, 300, 1.5);
  // The release of a click that came in one poll ends the touch a frame later.
  EXPECT_EQ(target->hits, 0);
  director().step(1.f / 60);
  EXPECT_EQ(target->hits, 1);

  // Just beyond the piece's right edge (500 + 33): the sprite is missed.
  click(windowPointOf({536, 300}));
  director().step(1.f / 60);
  director().step(1.f / 60);
  EXPECT_EQ(target->hits, 1);
  // In the black bar left of the design area the point lies left of x = 0.
  click({100, 400});
  director().step(1.f / 60);
  director().step(1.f / 60);
  EXPECT_LT(target->began.x, 0);
  EXPECT_EQ(target->hits, 1);
}

TEST_F(SceneIntegration, AfterAResizeAClickLandsThroughTheNewLetterbox) {
  Scene* scene = Scene::create();
  TapTarget* target = TapTarget::create();
  ASSERT_NE(target, nullptr);
  scene->addChild(target);
  director().runWithScene(scene);
  // Taller than the design now: bars above and below instead of at the sides.
  SDL_SetWindowSize(director().getWindow(), 500, 1200);
  director().step(1.f / 60);
  const SDL_Rect& box = director().getLetterbox();
  EXPECT_EQ(box.w, 500);
  EXPECT_EQ(box.h, 888);
  EXPECT_EQ(box.y, 156);
  SDL_Point p{int(std::lround(box.x + 500.0 * box.w / 640)),
              int(std::lround(box.y + (1136 - 300.0) * box.h / 1136))};
  click(p);
  director().step(1.f / 60);
  director().step(1.f / 60);
  EXPECT_NEAR(target->began.x, 500, 1.5);
  EXPECT_NEAR(target->began.y, 300, 1.5);
  EXPECT_EQ(target->hits, 1);
  // The old window's point for the piece now misses it.
  click(windowPointOf({500, 300}));
  director().step(1.f / 60);
  director().step(1.f / 60);
  EXPECT_EQ(target->hits, 1);
}

TEST_F(SceneIntegration, TheWindowTakesTheGameIconFromTheContentWhenThereIsOne) {
  EXPECT_FALSE(director().hasWindowIcon());  // this test's content has no icon
  director().closeWindow();
  writePicture(pictures_.file("syougi.png"), 64, 64, {200, 150, 80, 255});
  Director::WindowOptions window;
  window.width = kWindowW;
  window.height = kWindowH;
  window.hidden = true;
  ASSERT_TRUE(director().openWindow(window));
  EXPECT_TRUE(director().hasWindowIcon());
}

TEST_F(SceneIntegration, AFingerIsATouchAndItsCopyAsAMouseClickIsNot) {
  Scene* scene = Scene::create();
  TapTarget* target = TapTarget::create();
  ASSERT_NE(target, nullptr);
  scene->addChild(target);
  director().runWithScene(scene);
  auto finger = [](Uint32 type, SDL_TouchID device, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = 77;
    e.tfinger.x = float(p.x) / kWindowW;  // fingers come in fractions of the window
    e.tfinger.y = float(p.y) / kWindowH;
    SDL_PushEvent(&e);
  };
  const SDL_Point piece = windowPointOf({500, 300});
  finger(SDL_FINGERDOWN, 1, piece);
  finger(SDL_FINGERUP, 1, piece);
  director().step(1.f / 60);
  director().step(1.f / 60);
  EXPECT_NEAR(target->began.x, 500, 1.5);
  EXPECT_NEAR(target->began.y, 300, 1.5);
  EXPECT_EQ(target->hits, 1);

  // What SDL makes of one device as the other is not taken a second time.
  click(piece, SDL_TOUCH_MOUSEID);
  finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, piece);
  finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, piece);
  director().step(1.f / 60);
  EXPECT_EQ(target->hits, 1);
  EXPECT_EQ(director().getTouchDispatcher().activeTouchCount(), 0u);

  // A finger in the black bar left of the design area lands on its left edge.
  finger(SDL_FINGERDOWN, 1, {100, piece.y});
  director().step(1.f / 60);
  EXPECT_NEAR(target->began.x, 0, 0.5);
  EXPECT_NEAR(target->began.y, 300, 1.5);
}

TEST_F(SceneIntegration, TheScreenshotOfALetterboxedWindowIsTheDesignAreaAlone) {
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create({0, 160, 0, 255}));
  Sprite* piece = Sprite::create("red.png");
  piece->setPosition(40, 40);
  scene->addChild(piece);
  director().runWithScene(scene);
  director().step(1.f / 60);
  ASSERT_TRUE(director().saveScreenshot(shot("letterboxed.png")));
  Picture picture(shot("letterboxed.png"));
  ASSERT_NE(picture.image, nullptr);
  EXPECT_EQ(picture.image->w, 451);
  EXPECT_EQ(picture.image->h, 800);
  // All four corners are the scene's, none the bars' black.
  for (SDL_Point p : {SDL_Point{1, 1}, SDL_Point{449, 1}, SDL_Point{1, 798}, SDL_Point{449, 798}}) {
    Color4B c = picture.at(p.x, p.y);
    bool green = near(c, {0, 160, 0, 255}), red = near(c, {220, 20, 20, 255});
    EXPECT_TRUE(green || red) << p.x << "," << p.y << ": " << int(c.r) << " " << int(c.g) << " "
                              << int(c.b);
  }
  EXPECT_TRUE(near(picture.atDesign(40, 40), {220, 20, 20, 255}));
  EXPECT_TRUE(near(picture.atDesign(90, 40), {0, 160, 0, 255}));
}

TEST_F(SceneIntegration, AFadeDarkensToBlackAtItsMiddleAndLightensOntoTheNewScene) {
  Scene* first = Scene::create();
  first->addChild(LayerColor::create({255, 255, 255, 255}));
  director().runWithScene(first);
  Scene* second = Scene::create();
  second->addChild(LayerColor::create({0, 0, 255, 255}));
  director().replaceScene(second, 0.5f);
  struct Probe {
    int frames;  // of 1/40 s since the fade began
    Color4B want;
  };
  // 5 frames: 0.125 s, half dark over white; 10: the middle, black; 15: half light over blue.
  const Probe probes[] = {{5, {128, 128, 128, 255}},
                          {10, {0, 0, 0, 255}},
                          {15, {0, 0, 128, 255}},
                          {22, {0, 0, 255, 255}}};
  int done = 0;
  for (const Probe& p : probes) {
    for (; done < p.frames; ++done) director().step(1.f / 40);
    ASSERT_TRUE(director().saveScreenshot(shot("fade.png")));
    Picture picture(shot("fade.png"));
    ASSERT_NE(picture.image, nullptr);
    Color4B c = picture.atDesign(320, 568);
    EXPECT_TRUE(near(c, p.want, 12))
        << "after " << p.frames << " frames: " << int(c.r) << " " << int(c.g) << " " << int(c.b);
  }
  EXPECT_FALSE(director().isTransitioning());
}

TEST_F(SceneIntegration, ADeviceResetBringsEveryPictureBack) {
  Scene* scene = Scene::create();
  Sprite* piece = Sprite::create("red.png");
  piece->setPosition(320, 568);
  scene->addChild(piece);
  director().runWithScene(scene);
  director().step(1.f / 60);
  // What a lost device leaves: textures without their device halves.
  Texture::dropAllDeviceTextures();
  ASSERT_EQ(piece->getTexture()->sdl(), nullptr);
  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&reset);
  director().step(1.f / 60);
  ASSERT_NE(piece->getTexture()->sdl(), nullptr);
  ASSERT_TRUE(director().saveScreenshot(shot("reset.png")));
  Picture picture(shot("reset.png"));
  ASSERT_NE(picture.image, nullptr);
  EXPECT_TRUE(near(picture.atDesign(320, 568), {220, 20, 20, 255}));
}

TEST_F(SceneIntegration, F11AndAltEnterToggleFullScreenAndTheLetterboxFollows) {
  SDL_ShowWindow(director().getWindow());  // SDL keeps a hidden window at its size
  director().runWithScene(Scene::create());
  director().step(1.f / 60);
  const SDL_Rect windowed = director().getLetterbox();
  auto press = [](SDL_Keycode key, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    director().handleEvent(e);
    director().step(1.f / 60);  // the window's new size arrives as events of the next frame
  };
  auto output = [] {
    SDL_Point size{0, 0};
    SDL_GetRendererOutputSize(director().getRenderer()->sdl(), &size.x, &size.y);
    return size;
  };
  auto expectLetterboxOf = [](SDL_Point size) {
    SDL_Rect want = Director::computeLetterbox(size.x, size.y, {640, 1136});
    const SDL_Rect& got = director().getLetterbox();
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.h, want.h);
  };

  press(SDLK_F11, KMOD_NONE);
  ASSERT_TRUE(director().isFullscreen());
  SDL_Point full = output();
  EXPECT_FALSE(full.x == kWindowW && full.y == kWindowH) << "the desktop is not the window's size";
  expectLetterboxOf(full);
  press(SDLK_F11, KMOD_NONE, 1);  // a held key repeats: no second toggle
  EXPECT_TRUE(director().isFullscreen());

  press(SDLK_RETURN, KMOD_LALT);
  EXPECT_FALSE(director().isFullscreen());
  SDL_Point back = output();
  EXPECT_EQ(back.x, kWindowW);
  EXPECT_EQ(back.y, kWindowH);
  EXPECT_EQ(director().getLetterbox().w, windowed.w);
  press(SDLK_RETURN, KMOD_NONE);  // Enter alone is no toggle
  EXPECT_FALSE(director().isFullscreen());
}

TEST_F(SceneIntegration, FrameStatisticsShowInTheTitleOnlyWhileSwitchedOn) {
  director().runWithScene(Scene::create());
  director().setDisplayStats(true);
  for (int f = 0; f < 40; ++f) director().step(1.f / 60);
  EXPECT_NE(std::string(SDL_GetWindowTitle(director().getWindow())).find("60.0 fps"),
            std::string::npos)
      << SDL_GetWindowTitle(director().getWindow());
  director().setDisplayStats(false);
  for (int f = 0; f < 40; ++f) director().step(1.f / 60);
  EXPECT_STREQ(SDL_GetWindowTitle(director().getWindow()), "Syougi");
}

// A scene with one of every kind of node, actions, timers and touch layers.
Scene* busyScene(int round) {
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create({0, 80, 0, 255}), -1);
  SpriteBatchNode* batch = SpriteBatchNode::create("red.png", 2);
  for (int i = 0; i < 5; ++i) {
    Sprite* piece = Sprite::createWithTexture(batch->getTexture());
    piece->setPosition(40 + 66 * i, 200);
    piece->runAction(RepeatForever::create(Sequence::create(
        {EaseSineInOut::create(MoveBy::create(0.2f, {0, 10})), MoveBy::create(0.2f, {0, -10})})));
    batch->addChild(piece);
  }
  scene->addChild(batch);
  Scale9Sprite* frame = Scale9Sprite::create("frame.png", Rect(), Rect(10, 10, 10, 10));
  frame->setPreferredSize({300, 120});
  frame->setPosition(320, 600);
  scene->addChild(frame);
  Label* label =
      Label::createWithTTF("対局 " + std::to_string(round), "rounded-mplus-1c-bold.ttf", 30);
  label->setPosition(320, 900);
  scene->addChild(label);
  if (RenderTexture* outline = RenderTexture::create(120, 60)) {
    outline->begin();
    outline->drawNode(label);
    outline->end();
    outline->setPosition(320, 800);
    scene->addChild(outline);
  }
  GestureLayer* input = GestureLayer::create();
  scene->addChild(input);
  scene->scheduleOnce([](float) {}, 5, "bgmStart");
  return scene;
}

TEST_F(SceneIntegration, AHundredSceneChangesWithEveryKindOfNodeLeaveNothingBehind) {
  // Hundreds of frames are drawn: a small window keeps the software renderer's share low.
  director().closeWindow();
  Director::WindowOptions small;
  small.width = 160;
  small.height = 284;
  small.hidden = true;
  ASSERT_TRUE(director().openWindow(small));
  director().runWithScene(busyScene(0));
  for (int round = 1; round <= 100; ++round) {
    if (round % 2)
      director().replaceScene(busyScene(round), 0.5f);
    else
      director().replaceScene(busyScene(round));
    director().getTouchDispatcher().touchBegan(1, {100, 100});
    // Fades need 0.5 s: eleven frames of 1/20 s; an immediate change two frames.
    for (int f = 0; f < (round % 2 ? 11 : 2); ++f) director().step(round % 2 ? 0.05f : 1.f / 60);
    director().getTouchDispatcher().touchEnded(1, {100, 100});
  }
  director().end();
  EXPECT_EQ(director().getScheduler().entryCount(), 0u);
  EXPECT_EQ(director().getTouchDispatcher().activeTouchCount(), 0u);
  TextureCache::destroyInstance();
  EXPECT_EQ(Texture::liveCount(), 0u);  // no sprite, label or render texture still holds one
}

}  // namespace
}  // namespace rt
