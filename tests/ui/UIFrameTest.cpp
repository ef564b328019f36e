// The pop-up frame: its open and close animations step m_nAnim as owners poll it, the twin
// removes itself, and an open frame keeps taps from what lies beneath it.
#include <gtest/gtest.h>

#include "runtime/core/Layer.h"
#include "runtime/core/Scene.h"
#include "runtime/input/TouchDispatcher.h"
#include "support/AppFixture.h"
#include "ui/UIFrame.h"

namespace {

const rt::Rect kInsets(10, 10, 44, 44);

class UIFrameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    scene_ = rt::Scene::create();
    director().runWithScene(scene_);
  }
  rt::Scene* scene_ = nullptr;
};

TEST_F(UIFrameTest, StartsHiddenAtScaleZeroAndAMissingPictureMakesNoFrame) {
  UIFrame* frame = UIFrame::create("dialog.png", kInsets);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getScale(), 0.0f);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(frame->m_nAnim, UIFrame::kClosed);
  // The size is kept twice, in the node and in m_size, and setSize has to bring both up to date.
  frame->setSize(450, 225);
  EXPECT_EQ(frame->getContentSize(), rt::Size(450, 225));
  EXPECT_EQ(frame->m_size, rt::Vector2(450, 225));
  // Both classes report a picture that can't be loaded by returning null, so callers have to check
  // before using the frame.
  EXPECT_EQ(UIFrame::create("no-such-picture.png", kInsets), nullptr);
  EXPECT_EQ(UIFrame2::create("no-such-picture.png", kInsets), nullptr);
}

TEST_F(UIFrameTest, OpensThroughAnOvershootAndClosesToHidden) {
  UIFrame* frame = UIFrame::create("dialog.png", kInsets);
  scene_->addChild(frame);
  frame->open(true);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->m_nAnim, UIFrame::kOpening);
  frames(15);  // 0.25 s: at the top of the overshoot
  // The scale passes 1 on its way and comes back, so reaching full size doesn't mean the opening
  // is over; only m_nAnim says so.
  EXPECT_NEAR(frame->getScale(), 1.1f, 0.02f);
  EXPECT_EQ(frame->m_nAnim, UIFrame::kOpening);
  frames(10);  // 0.42 s: settled
  EXPECT_EQ(frame->m_nAnim, UIFrame::kOpen);
  EXPECT_FLOAT_EQ(frame->getScale(), 1.0f);

  frame->close(true);
  // The state changes at once, but the frame stays visible until the animation ends. An owner that
  // needs it gone has to wait for kClosed.
  EXPECT_EQ(frame->m_nAnim, UIFrame::kClosing);
  EXPECT_TRUE(frame->isVisible());
  frames(16);
  EXPECT_EQ(frame->m_nAnim, UIFrame::kClosed);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_FLOAT_EQ(frame->getScale(), 0.0f);

  // Without animation both calls reach their final state before they return, so no frames are run
  // between the checks.
  frame->open(false);
  EXPECT_EQ(frame->m_nAnim, UIFrame::kOpen);
  EXPECT_FLOAT_EQ(frame->getScale(), 1.0f);
  frame->close(false);
  EXPECT_EQ(frame->m_nAnim, UIFrame::kClosed);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(frame->getParent(), scene_) << "the plain frame only hides";
}

TEST_F(UIFrameTest, ClosedWhileOpeningItStaysClosed) {
  UIFrame* frame = UIFrame::create("dialog.png", kInsets);
  scene_->addChild(frame);
  frame->open(true);
  frames(6);
  // Six frames are 0.1 s, well inside the opening. The 40 frames that follow outlast a whole
  // opening, so any step of it left running would show here as a visible frame or a state of
  // kOpen.
  frame->close(true);
  frames(40);
  EXPECT_EQ(frame->m_nAnim, UIFrame::kClosed);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_FLOAT_EQ(frame->getScale(), 0.0f);
}

TEST_F(UIFrameTest, TheTwinTakesItselfAwayWhenAskedTo) {
  for (bool animated : {false, true}) {
    UIFrame2* frame = UIFrame2::create("dialog.png", kInsets);
    ASSERT_NE(frame, nullptr);
    frame->retain();  // to look at it after its parent lets go
    scene_->addChild(frame);
    frame->open(false);
    // With removal asked for, the unanimated close has left the parent by the time it returns. The
    // animated one stays a child until its animation ends, which the 16 frames cover.
    frame->close(animated, true);
    if (animated) {
      EXPECT_EQ(frame->m_nAnim, UIFrame::kClosing);
      EXPECT_EQ(frame->getParent(), scene_);
      frames(16);
    }
    EXPECT_EQ(frame->getParent(), nullptr) << animated;
    EXPECT_EQ(frame->m_nAnim, UIFrame::kClosed) << animated;
    // Balances the retain above, once per pass; the frame must not be touched after it.
    frame->release();
  }
  // Without removal it closes like the plain frame.
  UIFrame2* kept = UIFrame2::create("dialog.png", kInsets);
  scene_->addChild(kept);
  kept->open(false);
  kept->close(false, false);
  EXPECT_EQ(kept->getParent(), scene_);
  EXPECT_FALSE(kept->isVisible());
}

// Counts what reaches it: a single-touch layer as buttons are, and the touch sets as the
// board's input layers get them.
class Beneath : public rt::Layer {
 public:
  static Beneath* create(rt::Layer::TouchMode mode) {
    Beneath* layer = rt::createAutoreleased<Beneath>();
    layer->setTouchMode(mode);
    layer->setTouchEnabled(true);
    return layer;
  }
  // Returning true claims the touch, which keeps it from the layer that takes touches all at once.
  bool onTouchBegan(rt::Touch*) override {
    ++began;
    return true;
  }
  // Adds the number of touches and not of calls, so two fingers landing together would count as
  // two.
  void onTouchesBegan(const std::vector<rt::Touch*>& touches) override {
    began += int(touches.size());
  }
  int began = 0;
};

TEST_F(UIFrameTest, WhileShownNoTapReachesWhatIsBeneath) {
  Beneath* single = Beneath::create(rt::Layer::TouchMode::OneByOne);
  Beneath* multi = Beneath::create(rt::Layer::TouchMode::AllAtOnce);
  scene_->addChild(single);
  scene_->addChild(multi);
  UIFrame* frame = UIFrame::create("dialog.png", kInsets);
  frame->setPosition(320, 568);
  frame->setSize(450, 225);
  scene_->addChild(frame);
  rt::TouchDispatcher& touches = director().getTouchDispatcher();
  // Sends a bare touch to a point on the screen, whatever lies there, and runs no frame, so the
  // animation doesn't move on between taps. Each touch ends before the next begins, which lets
  // them share one id.
  auto tap = [&](rt::Vec2 where) {
    touches.touchBegan(1, where);
    touches.touchEnded(1, where);
  };

  tap({320, 568});
  EXPECT_EQ(single->began, 1) << "a closed frame claims nothing";
  EXPECT_EQ(multi->began, 0) << "the single-touch layer swallowed it";
  // With the single-touch layer off, the other one gets the tap. This shows that it can be reached
  // at all; otherwise its unchanged count later would prove nothing.
  single->setTouchEnabled(false);
  tap({320, 568});
  EXPECT_EQ(multi->began, 1);
  single->setTouchEnabled(true);

  frame->open(true);
  // Tapped before the opening has run a single frame. The last two points lie outside the frame's
  // 450 by 225 area, so the shield has to cover the screen and not just the picture.
  for (rt::Vec2 where : {rt::Vec2(320, 568), rt::Vec2(20, 20), rt::Vec2(620, 1100)}) tap(where);
  frames(30);
  tap({320, 568});
  frame->close(true);
  tap({320, 568});  // closing still shields
  // Both counts still stand where they were before the opening: none of the five taps made while
  // opening, open or closing got through.
  EXPECT_EQ(single->began, 1);
  EXPECT_EQ(multi->began, 1);
  frames(16);
  // Once closed, the frame lets go of the screen, and the single-touch layer receives its second
  // tap.
  tap({320, 568});
  EXPECT_EQ(single->began, 2);
}

}  // namespace
