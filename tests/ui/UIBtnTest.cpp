// The image buttons: their size from the title, the flag screens poll, the two kinds of
// callback, and the outline round the title.
#include <gtest/gtest.h>

#include "runtime/core/Scene.h"
#include "runtime/render/Label.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Scale9Sprite.h"
#include "support/AppFixture.h"
#include "ui/UIBtn.h"

namespace {

// A stretchable middle of 44 by 44 that starts 10 in from the left and the top; the long form of
// create must hand it to the background unchanged.
const rt::Rect kInsets(10, 10, 44, 44);

class UIBtnTest : public AppTest {
 protected:
  // The base opens the window and ends the director's run, so the scene can only be made and
  // started after it.
  void SetUp() override {
    AppTest::SetUp();
    scene_ = rt::Scene::create();
    director().runWithScene(scene_);
  }
  rt::Scene* scene_ = nullptr;
};

// Serves both kinds of callback: countPress reaches it through the user data, while callbackOf
// binds pressed to it as a member. The sender is kept as a bare address, to be compared and not
// followed.
struct Calls : CallbackDelegate {
  void pressed(void* sender) {
    ++count;
    last = sender;
  }
  int count = 0;
  void* last = nullptr;
};

// The user data comes back as an untyped pointer, so the object handed to create must really be a
// Calls or the cast reads foreign memory.
void countPress(void* userData, UIBtn* button) {
  auto* calls = static_cast<Calls*>(userData);
  ++calls->count;
  calls->last = button;
}

TEST_F(UIBtnTest, SizedToTheTitleWithRoomAroundIt) {
  UIBtn* button = UIBtn::create("決定", 30, "button_green.png", kInsets, nullptr);
  ASSERT_NE(button, nullptr);
  const rt::Size title = button->m_pTitle->getContentSize();
  // The title's measured size decides the button's: a title of 60 by 36 gives 120 by 66.
  EXPECT_EQ(button->getPreferredSize(), rt::Size(title.width + 60, title.height + 30));
  EXPECT_EQ(button->getTitleLabel(), button->m_pTitle);
  EXPECT_EQ(button->m_pTitle->getTextColor(), rt::Color4B(255, 255, 255, 255));
  EXPECT_EQ(button->getBackground()->getCapInsets(), kInsets);
  // A picture that cannot be found yields null instead of a button without a background.
  EXPECT_EQ(UIBtn::create("x", 30, "no-such-button.png", kInsets, nullptr), nullptr);

  // The short form keeps the picture's size and stretches its middle pixel.
  UIBtn2* plain = UIBtn2::create("OK", 20, "button_green.png", nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  const rt::Size picture = plain->getBackground()->getOriginalSize();
  EXPECT_EQ(plain->getPreferredSize(), picture);
  // For a picture of 64 by 64 this is the single pixel at (32, 32).
  EXPECT_EQ(plain->getBackground()->getCapInsets(),
            rt::Rect(picture.width / 2, picture.height / 2, 1, 1));
}

TEST_F(UIBtnTest, TheFlagHoldsUntilAPollClearsIt) {
  UIBtn* button = UIBtn::create("投了", 30, "button_green.png", kInsets, nullptr);
  button->setPosition(320, 568);
  scene_->addChild(button);
  EXPECT_FALSE(button->isSelect(true));
  tap(button);
  tap(button);  // two presses between polls count as one
  // Passing false only looks, so the answer stays true however often it is asked; passing true
  // looks and then lowers the flag, which is why the fourth poll finds it down.
  EXPECT_TRUE(button->isSelect(false));
  EXPECT_TRUE(button->isSelect(false));
  EXPECT_TRUE(button->isSelect(true));
  EXPECT_FALSE(button->isSelect(true));
}

TEST_F(UIBtnTest, CallbacksReachTheOwner) {
  Calls plain;
  UIBtn* withData = UIBtn::create("A", 30, "button_green.png", kInsets, &plain);
  withData->setCallback(countPress);
  withData->setPosition(200, 300);
  scene_->addChild(withData);
  // The callback runs while the release is being handled, so the count can be checked without
  // stepping a frame.
  tap(withData);
  EXPECT_EQ(plain.count, 1);
  EXPECT_EQ(plain.last, withData);

  // Without user data the flag rises and nothing is called.
  Calls none;
  UIBtn* noData = UIBtn::create("B", 30, "button_green.png", kInsets, nullptr);
  noData->setCallback(countPress);
  noData->setPosition(200, 600);
  scene_->addChild(noData);
  tap(noData);
  EXPECT_TRUE(noData->isSelect(true));
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(plain.count, 1);

  Calls member;
  // The twin takes its target and member at creation and needs no setCallback; the flag rises
  // beside the call.
  UIBtn2* twin =
      UIBtn2::create("C", 30, "button_green.png", kInsets, &member, callbackOf(&Calls::pressed));
  twin->setPosition(200, 900);
  scene_->addChild(twin);
  tap(twin);
  EXPECT_EQ(member.count, 1);
  EXPECT_EQ(member.last, twin);
  EXPECT_TRUE(twin->isSelect(true));
}

TEST_F(UIBtnTest, OutlineSitsBehindTheTitleAndFollowsIt) {
  UIBtn* button = UIBtn::create("はい", 30, "button_green.png", kInsets, nullptr);
  // Counted before any outline exists, so the check does not depend on how many children a button
  // has of its own.
  const size_t children = button->getChildrenCount();
  button->createStroke(4, rt::Color3B::BLACK);
  button->createStroke(4, rt::Color3B::BLACK);  // a second outline replaces the first
  ASSERT_EQ(button->getChildrenCount(), children + 1);
  rt::RenderTexture* stroke = nullptr;
  // The outline is found by its type; the count above has already shown that only one child was
  // added.
  for (rt::Node* child : button->getChildren())
    if (auto* r = dynamic_cast<rt::RenderTexture*>(child)) stroke = r;
  ASSERT_NE(stroke, nullptr);
  EXPECT_EQ(stroke->getLocalZOrder(), button->m_pTitle->getLocalZOrder() - 1);
  EXPECT_EQ(stroke->getAnchorPoint(), button->m_pTitle->getAnchorPoint());
  const rt::Size title = button->m_pTitle->getTexture()->getContentSize();
  // A width of 4 adds 4 on each side, then fractions are dropped: a title picture of 60.5 by 36
  // needs 68 by 44.
  EXPECT_EQ(stroke->getContentSize(),
            rt::Size(float(int(title.width + 8)), float(int(title.height + 8))));
  EXPECT_EQ(stroke->getPosition(), button->m_pTitle->getPosition());
  // The new size moves the title to its middle, 400 / 2 and 120 / 2, and the outline has to move
  // with it or the letters would leave their ring.
  button->setPreferredSize(rt::Size(400, 120));  // a dialog widens its buttons
  EXPECT_EQ(stroke->getPosition(), button->m_pTitle->getPosition());
  EXPECT_EQ(stroke->getPosition(), rt::Vec2(200, 60));
}

}  // namespace
