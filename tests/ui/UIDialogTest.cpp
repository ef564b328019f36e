// The message dialogs on real rendering: the layout's widths, heights and button places, the
// result a press leaves, the twin's callback and texts by language, and taps that must not
// pass through an open dialog to the button beneath.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "runtime/core/Scene.h"
#include "runtime/render/Label.h"
#include "support/AppFixture.h"
#include "support/ScopedEnv.h"
#include "ui/UIDialog.h"

namespace {

// Used for the dialog's frame and for its buttons alike.
const rt::Rect kInsets(10, 10, 44, 44);

class UIDialogTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    scene_ = rt::Scene::create();
    director().runWithScene(scene_);
  }
  rt::Scene* scene_ = nullptr;
};

TEST_F(UIDialogTest, ShortOkDialogIs450WideAndHalfAsHigh) {
  UIDialog* dialog = UIDialog::create("dialog.png", kInsets);
  ASSERT_NE(dialog, nullptr);
  // The middle of the 640 by 1136 design area, set by create before the dialog has any size.
  EXPECT_EQ(dialog->getPosition(), rt::Vec2(320, 568));
  dialog->createOkDialog("投了しました", 30, "button_green.png", kInsets);
  // With little text the height comes from the width: 450 / 2 = 225.
  EXPECT_EQ(dialog->m_size, rt::Vector2(450, 225));
  EXPECT_EQ(dialog->getContentSize(), rt::Size(450, 225));
  ASSERT_EQ(dialog->m_buttons.m_nNum, 1);
  EXPECT_EQ(dialog->m_buttons[0]->getTitle(), "OK");
  EXPECT_EQ(dialog->m_buttons[0]->getPosition(), rt::Vec2(225, 50));
  // The anchor is the middle of the label's top edge, so 205 is where the text begins, 20 below
  // the dialog's top at 225. Longer text grows downwards from there.
  EXPECT_EQ(dialog->m_pMessage->getPosition(), rt::Vec2(225, 205));
  EXPECT_EQ(dialog->m_pMessage->getAnchorPoint(), rt::Vec2(0.5f, 1));
  EXPECT_EQ(dialog->m_pMessage->getContentSize().width, 450);
  EXPECT_EQ(dialog->m_nAnim, UIFrame::kOpening);
  // -1 stands for no answer yet; a press replaces it with the button's index, which starts at 0.
  EXPECT_EQ(dialog->m_nResult, -1);
}

TEST_F(UIDialogTest, LongMessagesMakeTheDialogHigher) {
  UIDialog* dialog = UIDialog::create("dialog.png", kInsets);
  dialog->createOkDialog("一行目\n二行目\n三行目\n四行目\n五行目", 30, "button_green.png", kInsets);
  const float lh = dialog->m_pMessage->getContentSize().height;
  const float bh = dialog->m_buttons[0]->getPreferredSize().height;
  // Half the width, 225, is the least height. Unless the content needs more than that, the next
  // check would not be testing the content rule at all.
  ASSERT_GT(lh + 50 + bh, 225);
  // Message height, 50 of spacing and button height, cut to a whole number: 180 + 50 + 66 makes a
  // dialog 296 high.
  EXPECT_EQ(dialog->m_size.y, float(int(lh + 50 + bh)));
}

TEST_F(UIDialogTest, TwoButtonsOf260MakeA590WideDialog) {
  UIDialog* dialog = UIDialog::create("dialog.png", kInsets);
  dialog->createMessage("投了しますか？", 30);
  UIBtn* yes = dialog->createButton("はい", 30, "button_green.png", kInsets);
  UIBtn* no = dialog->createButton("いいえ", 30, "button_green.png", kInsets);
  // Only one button is widened, and before resize, which has to carry the width over to the other.
  yes->setPreferredSize(rt::Size(260, yes->getPreferredSize().height));
  dialog->resize(1);
  EXPECT_EQ(dialog->m_size.x, 590);
  EXPECT_EQ(no->getPreferredSize().width, 260) << "every button as wide as the widest";
  // Half the dialog is 295; half a button and half the gap of 20 on either side of it put the
  // centres at 155 and 435.
  EXPECT_EQ(yes->getPosition(), rt::Vec2(295 - 130 - 10, 50));
  EXPECT_EQ(no->getPosition(), rt::Vec2(295 + 130 + 10, 50));

  // The ordinary yes/no dialog: "いいえ" is the wider title and sets both widths.
  UIDialog* plain = UIDialog::create("dialog.png", kInsets);
  plain->createYesNoDialog("投了しますか？", 30, "button_green.png", kInsets);
  ASSERT_EQ(plain->m_buttons.m_nNum, 2);
  EXPECT_EQ(plain->m_buttons[0]->getTitle(), "はい");
  EXPECT_EQ(plain->m_buttons[1]->getTitle(), "いいえ");
  const float b = plain->m_buttons[1]->getPreferredSize().width;
  EXPECT_EQ(plain->m_buttons[0]->getPreferredSize().width, b);
  // Two button widths count as at least 350. Below 490 the dialog adds 100 to that, and from 490
  // on it is fixed at 590: buttons of 150 give 450, of 200 give 500, of 260 give 590.
  const float w = 2 * b < 350 ? 350 : float(int(2 * b));
  EXPECT_EQ(plain->m_size.x, w < 490 ? w + 100 : 590);
}

TEST_F(UIDialogTest, AColumnStacksItsButtonsEvery80) {
  const char* titles[] = {"続ける", "待った", "投了"};
  UIDialog* dialog = UIDialog::create("dialog.png", kInsets);
  dialog->createDialog("どうしますか？", titles, 3, 30, "button_green.png", kInsets);
  const float lh = dialog->m_pMessage->getContentSize().height;
  const float bh = dialog->m_buttons[0]->getPreferredSize().height;
  // Each button adds its height and 20: a message of 40 and three buttons of 66 need 40 + 30 + 258
  // = 328.
  EXPECT_EQ(dialog->m_size.y, float(int(lh + 30 + 3 * (bh + 20))));
  const float half = dialog->m_size.x / 2;
  // Places are counted up from the bottom in fixed steps, whatever the button's height: the first
  // of three is at 3 * 80 and the last at 80, so the titles read downwards in the order of the
  // array.
  EXPECT_EQ(dialog->m_buttons[0]->getPosition(), rt::Vec2(half, 240));
  EXPECT_EQ(dialog->m_buttons[1]->getPosition(), rt::Vec2(half, 160));
  EXPECT_EQ(dialog->m_buttons[2]->getPosition(), rt::Vec2(half, 80));
}

// The layout needs a message and at least one button. The first dialog lacks the button and the
// second the message, and in both resize leaves the size at zero.
TEST_F(UIDialogTest, ResizeWithoutButtonsOrMessageChangesNothing) {
  UIDialog* dialog = UIDialog::create("dialog.png", kInsets);
  dialog->createMessage("まだボタンなし", 30);
  dialog->resize(0);
  EXPECT_EQ(dialog->m_size, rt::Vector2(0, 0));
  EXPECT_EQ(dialog->m_pMessage->getPosition(), rt::Vec2(0, 0));
  UIDialog2* bare = UIDialog2::create(nullptr, nullptr, "dialog.png", kInsets);
  bare->createButton("OK", 30, "button_green.png", kInsets);
  bare->resize(0);
  EXPECT_EQ(bare->m_size, rt::Vector2(0, 0));
  // A second message reuses the label.
  rt::Label* first = dialog->m_pMessage;
  EXPECT_EQ(dialog->createMessage("二度目", 30), first);
  EXPECT_EQ(first->getString(), "二度目");
}

TEST_F(UIDialogTest, APressLeavesItsIndexAndAStrangersButtonNothing) {
  UIDialog* dialog = UIDialog::create("dialog.png", kInsets);
  dialog->createYesNoDialog("投了しますか？", 30, "button_green.png", kInsets);
  scene_->addChild(dialog);
  UIDialog* other = UIDialog::create("dialog.png", kInsets);
  UIBtn* stranger = other->createButton("X", 30, "button_green.png", kInsets);
  // The button is looked up among the dialog's own. The stranger is index 0 in the other dialog,
  // so a result of 0 here would mean it had been mistaken for one of these.
  dialog->selectCallback(stranger);
  EXPECT_EQ(dialog->m_nResult, -1);

  tap(centreOf(dialog->m_buttons[1]));  // still at scale 0: nothing to press
  EXPECT_EQ(dialog->m_nResult, -1);
  // Half a second at 60 frames a second, enough for the opening to finish; the buttons can be
  // pressed from then on.
  frames(30);
  tap(centreOf(dialog->m_buttons[1]));
  EXPECT_EQ(dialog->m_nResult, 1);
  EXPECT_EQ(dialog->m_nAnim, UIFrame::kOpen) << "the owner closes the dialog";
  // The dialog is still open, so a later press overwrites the earlier answer.
  tap(centreOf(dialog->m_buttons[0]));
  EXPECT_EQ(dialog->m_nResult, 0);
}

// Reads the result from inside the callback, which shows that the dialog stores the index before
// it calls its owner. The starting -2 differs from the dialog's own -1, so a call made too early
// can be told from no call.
struct Owner : CallbackDelegate {
  void answered(void* dialog) {
    ++calls;
    from = static_cast<UIDialog2*>(dialog);
    result = from->m_nResult;
  }
  int calls = 0;
  UIDialog2* from = nullptr;
  int result = -2;
};

TEST_F(UIDialogTest, TheTwinCallsItsOwnerWithTheDialog) {
  Owner owner;
  UIDialog2* dialog =
      UIDialog2::create(&owner, callbackOf(&Owner::answered), "dialog.png", kInsets);
  dialog->createOkDialog("勝ちました", 30, "button_green.png", kInsets);
  scene_->addChild(dialog);
  frames(30);
  tap(centreOf(dialog->m_buttons[0]));
  EXPECT_EQ(owner.calls, 1);
  EXPECT_EQ(owner.from, dialog);
  EXPECT_EQ(owner.result, 0);
  UIDialog2* other = UIDialog2::create(&owner, callbackOf(&Owner::answered), "dialog.png", kInsets);
  // A button of another dialog must not reach the owner either, so the count stays at 1.
  dialog->selectCallback(other->createButton("X", 30, "button_green.png", kInsets));
  EXPECT_EQ(owner.calls, 1);
}

TEST_F(UIDialogTest, TheTwinSpeaksTheReadersLanguage) {
  // A LANGUAGE list from the surrounding shell could compete with the locale set below, so it is
  // taken away for the whole test.
  ScopedEnv noList("LANGUAGE", nullptr);
  struct Case {
    const char* locale;
    const char* yes;
    const char* no;
  } cases[] = {{"ja_JP.UTF-8", "はい", "いいえ"},
               {"en_GB.UTF-8", "YES", "NO"},
               {"fr_FR.UTF-8", "YES", "NO"}};
  for (const Case& c : cases) {
    // Set before the dialog is made and put back at the end of each round. The French row shows
    // that languages other than Japanese get the English words.
    ScopedEnv locale("LC_ALL", c.locale);
    UIDialog2* dialog = UIDialog2::create(nullptr, nullptr, "dialog.png", kInsets);
    dialog->createYesNoDialog("?", 30, "button_green.png", kInsets);
    EXPECT_EQ(dialog->m_buttons[0]->getTitle(), c.yes) << c.locale;
    EXPECT_EQ(dialog->m_buttons[1]->getTitle(), c.no) << c.locale;
    // The plain dialog is Japanese whoever reads it.
    UIDialog* plain = UIDialog::create("dialog.png", kInsets);
    plain->createYesNoDialog("?", 30, "button_green.png", kInsets);
    EXPECT_EQ(plain->m_buttons[0]->getTitle(), "はい") << c.locale;
  }
}

// The screens poll their buttons: a tap made through a dialog must not raise a flag beneath.
TEST_F(UIDialogTest, ATapOnTheDialogLeavesTheButtonBeneathClear) {
  // Added before the dialog, so it lies beneath it. If a press got through, its flag would stay up
  // until polled, which lets one check cover several taps.
  UIBtn* resign = UIBtn::create("投了", 30, "button_green.png", kInsets, nullptr);
  resign->setPreferredSize(rt::Size(600, 400));  // wide enough to lie under the dialog's OK
  resign->setPosition(320, 568);
  scene_->addChild(resign);
  UIDialog* dialog = UIDialog::create("dialog.png", kInsets);
  dialog->createOkDialog("王手です", 30, "button_green.png", kInsets);
  scene_->addChild(dialog);
  frames(30);
  tap({320, 600});  // the dialog's background
  tap({110, 470});  // beside the dialog, still on the button
  EXPECT_FALSE(resign->isSelect(true));
  EXPECT_EQ(dialog->m_nResult, -1);
  tap(centreOf(dialog->m_buttons[0]));
  EXPECT_EQ(dialog->m_nResult, 0);
  EXPECT_FALSE(resign->isSelect(true));

  dialog->close(true);
  // About 0.27 seconds, enough for the closing to end. The owner takes the dialog out of the scene
  // only once it is closed.
  frames(16);
  ASSERT_EQ(dialog->m_nAnim, UIFrame::kClosed);
  dialog->removeFromParent();
  tap({320, 600});
  EXPECT_TRUE(resign->isSelect(true)) << "with the dialog gone the button works again";
}

}  // namespace

namespace {

// Mouse clicks through SDL's event queue in a window of another shape: the design area sits
// between bars, and the dialog's button still takes the click while the button beneath does
// not.
class DialogInAWideWindow : public UIDialogTest {
 protected:
  // Asked for by the base's SetUp when it opens the window. The height limits the scale to 700 /
  // 1136, about 0.616, so the design area is about 394 wide with a bar of about 253 on each side.
  SDL_Point windowSize() const override { return {900, 700}; }
  // Goes the whole way from window pixels back to design units, where tap hands design points
  // straight to the dispatcher. The design point (320, 568) becomes (450, 350) in this window.
  static void click(rt::Vec2 design) {
    const rt::Vec2 window = director().convertDesignToWindow(design);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = int(window.x);
      e.button.y = int(window.y);
      // Mouse events name the window they belong to, so these carry the hidden window's id as real
      // ones would.
      e.button.windowID = SDL_GetWindowID(director().getWindow());
      SDL_PushEvent(&e);
    }
    // The events only wait in the queue until the director steps; a result checked before that
    // would still be the old one.
    frames(2);
  }
};

TEST_F(DialogInAWideWindow, AClickReachesTheDialogsButtonThroughTheLetterbox) {
  UIBtn* beneath = UIBtn::create("投了", 30, "button_green.png", kInsets, nullptr);
  beneath->setPreferredSize(rt::Size(600, 400));
  beneath->setPosition(320, 568);
  scene_->addChild(beneath);
  UIDialog* dialog = UIDialog::create("dialog.png", kInsets);
  dialog->createYesNoDialog("投了しますか？", 30, "button_green.png", kInsets);
  scene_->addChild(dialog);
  frames(30);
  click(centreOf(dialog->m_buttons[1]));
  EXPECT_EQ(dialog->m_nResult, 1);
  // Well above the buttons, whose centres are 50 from the dialog's bottom edge, so the click meets
  // only the frame.
  click({320, 640});  // the dialog's background
  EXPECT_FALSE(beneath->isSelect(true));
  click(centreOf(dialog->m_buttons[0]));
  EXPECT_EQ(dialog->m_nResult, 0);
  EXPECT_FALSE(beneath->isSelect(true));
}

}  // namespace
