// The match's banner file played as the match plays it: the file's root, scaled 2, is the only
// part in the scene; the reports go to a layer that is in no scene at all. Each sequence shows
// its own banner, ends when its duration says, and the four results go on to a second banner
// whose end is reported after theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFileFixture.h"
#include <SDL_image.h>

#include "runtime/core/Layer.h"
#include "runtime/render/LayerColor.h"
#include "runtime/scenefile/SceneFileReader.h"
#include "support/LogCapture.h"

namespace rt::testing {
namespace {

// Receives the reports, as the match's banner layer does, without being in any scene.
class Listener : public Layer, public AnimationManagerDelegate {
 public:
  static Listener* create() { return createAutoreleased<Listener>(); }
  void completedAnimationSequenceNamed(const std::string& name) override {
    reports.push_back({name, Director::getInstance()->getTotalFrames()});
  }
  struct Report {
    std::string name;
    uint64_t frame;
  };
  std::vector<Report> reports;
};

class Telop : public SceneFileTest {
 protected:
  void SetUp() override {
    SceneFileTest::SetUp();
    if (IsSkipped()) return;
    reader_ = SceneFileReader::create();
    root_ = reader_->readNodeGraphFromFile("telop");
    ASSERT_NE(root_, nullptr) << reader_->getError();
    root_->setScale(2);
    root_->setAnchorPoint(Vec2(0, 0));
    scene_->addChild(root_);
    listener_ = Listener::create();
    listener_->retain();
    manager_ = reader_->getAnimationManager();
    manager_->retain();
    manager_->setDelegate(listener_);
  }
  void TearDown() override {
    if (manager_) manager_->release();
    if (listener_) listener_->release();
    SceneFileTest::TearDown();
  }
  bool shown(const char* name) { return root_->getChildByName(name)->isVisible(); }

  SceneFileReader* reader_ = nullptr;
  Node* root_ = nullptr;
  Listener* listener_ = nullptr;
  AnimationManager* manager_ = nullptr;
};

TEST_F(Telop, EverySequenceShowsItsBannerAndIsReportedWhenItEnds) {
  const struct {
    const char* sequence;
    const char* label;
    std::vector<std::string> reports;  // in order
  } cases[] = {
      {"Start", "label_start", {"Start"}},
      {"Oute", "label_oute", {"Oute"}},
      {"TumiWin", "label_tumi", {"TumiWin", "WinResult"}},
      {"TumiLose", "label_tumi", {"TumiLose", "LoseResult"}},
      {"TimeUpLose", "label_timeup", {"TimeUpLose", "LoseResult"}},
      {"NoMoveLose", "label_nomove", {"NoMoveLose", "LoseResult"}},
      {"Lose", "label_resign", {"Lose"}},
      {"Draw", "label_draw", {"Draw"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sequence);
    listener_->reports.clear();
    manager_->runAnimationsForSequenceNamed(c.sequence);
    const uint64_t started = director().getTotalFrames();
    frames(20);
    EXPECT_TRUE(shown(c.label));
    EXPECT_TRUE(shown("band"));
    for (const char* other : {"label_start", "label_oute", "label_tumi", "label_draw"})
      if (std::string(other) != c.label) {
        EXPECT_FALSE(shown(other)) << other;
      }
    float total = 0;
    for (const std::string& name : c.reports) total += manager_->getSequenceDuration(name);
    frames(int(total * 60) - 20 + 3);  // a few frames past the last end
    ASSERT_EQ(listener_->reports.size(), c.reports.size());
    float elapsed = 0;
    for (size_t i = 0; i < c.reports.size(); ++i) {
      EXPECT_EQ(listener_->reports[i].name, c.reports[i]);
      elapsed += manager_->getSequenceDuration(c.reports[i]);
      // Reported in the frame in which the sequences' durations have run out.
      EXPECT_NEAR(float(listener_->reports[i].frame - started), elapsed * 60, 1.01f);
    }
    EXPECT_EQ(manager_->getRunningSequenceName(), "");
  }
  // A result's follow-up leaves its text up: the match hides the whole banner itself.
  EXPECT_FALSE(shown("label_lose"));
  manager_->runAnimationsForSequenceNamed("TumiWin");
  frames(200);
  EXPECT_TRUE(shown("label_win"));
}

TEST_F(Telop, TimelinesRunOnlyWhileTheRootIsInTheRunningScene) {
  root_->retain();
  root_->removeFromParentAndCleanup(false);
  manager_->runAnimationsForSequenceNamed("Oute");
  frames(200);
  EXPECT_TRUE(listener_->reports.empty()) << "a root outside the scene holds its timelines";
  scene_->addChild(root_);
  root_->release();
  frames(200);
  ASSERT_EQ(listener_->reports.size(), 1u);
  EXPECT_EQ(listener_->reports[0].name, "Oute");
}

TEST_F(Telop, ADelegateThatWentAwayIsNotCalled) {
  manager_->runAnimationsForSequenceNamed("Start");
  frames(10);
  listener_->release();
  listener_ = nullptr;  // the last reference: the listener is deleted
  EXPECT_EQ(manager_->getDelegate(), nullptr);
  frames(200);  // the end of "Start" would report to it
  EXPECT_EQ(manager_->getRunningSequenceName(), "");
}

TEST_F(Telop, AReportMayStartAnotherSequenceInsteadOfTheFollowUp) {
  struct Redirect : AnimationManagerDelegate {
    AnimationManager* manager;
    std::vector<std::string> names;
    void completedAnimationSequenceNamed(const std::string& name) override {
      names.push_back(name);
      if (name == "TumiWin") manager->runAnimationsForSequenceNamed("Draw");
    }
  } redirect;
  redirect.manager = manager_;
  manager_->setDelegate(&redirect);
  manager_->runAnimationsForSequenceNamed("TumiWin");
  frames(220);
  EXPECT_EQ(redirect.names, (std::vector<std::string>{"TumiWin", "Draw"}));
  manager_->setDelegate(nullptr);
}

TEST_F(Telop, ATweenGlidesToTheFirstKeysAndAnUnknownNameIsALogLine) {
  Node* band = root_->getChildByName("band");
  band->setOpacity(200);
  manager_->runAnimationsForSequenceNamed("Start", 0.5f);
  frames(15);  // a quarter second: half way from 200 to the first key, 0
  EXPECT_NEAR(band->getOpacity(), 100, 4);
  frames(15 + 12);  // the tween is over and the sequence's first 0.2 s ran: 170
  EXPECT_NEAR(band->getOpacity(), 170, 4);
  LogCapture log;
  manager_->runAnimationsForSequenceNamed("Encore");
  EXPECT_EQ(manager_->getRunningSequenceName(), "Start") << "nothing changes";
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("no sequence \"Encore\""), std::string::npos);
}

TEST_F(Telop, ScreenshotOfTheCheckmateBanner) {
  scene_->addChild(LayerColor::create(Color4B(60, 140, 80, 255)), -1);
  manager_->runAnimationsForSequenceNamed("TumiWin");
  frames(40);
  const std::string shot = std::string(SYOUGI_BINARY_DIR) + "/telop.png";
  ASSERT_TRUE(director().saveScreenshot(shot));
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  auto green = [&](int x, int designY) {
    return static_cast<uint8_t*>(image->pixels)[(1136 - 1 - designY) * image->pitch + x * 4 + 1];
  };
  // The band (design y 468-668) darkens the field; above it the field shows as it is.
  EXPECT_LT(green(20, 520), 70);
  EXPECT_GT(green(20, 900), 130);
  SDL_FreeSurface(image);
}

TEST(Easing, CurvesStartAtZeroEndAtOneAndShapeTheMiddle) {
  for (Easing e : {Easing::Linear, Easing::EaseIn, Easing::EaseOut, Easing::EaseInOut,
                   Easing::SineIn, Easing::SineOut, Easing::SineInOut, Easing::BackIn,
                   Easing::BackOut, Easing::BounceOut, Easing::Instant}) {
    EXPECT_NEAR(ease(e, 0), 0, 1e-5);
    EXPECT_NEAR(ease(e, 1), 1, 1e-5);
  }
  EXPECT_FLOAT_EQ(ease(Easing::Instant, 0.99f), 0);
  EXPECT_NEAR(ease(Easing::SineInOut, 0.5f), 0.5f, 1e-5);
  EXPECT_LT(ease(Easing::EaseIn, 0.5f), 0.5f);
  EXPECT_GT(ease(Easing::EaseOut, 0.5f), 0.5f);
  EXPECT_GT(ease(Easing::BackOut, 0.7f), 1.0f) << "overshoots before settling";
  EXPECT_LT(ease(Easing::BackIn, 0.2f), 0.0f) << "draws back first";
}

}  // namespace
}  // namespace rt::testing
