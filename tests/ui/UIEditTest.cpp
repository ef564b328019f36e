// The name entry: its layout and texts, typing through SDL's text events into a box that
// takes eight characters, and both buttons, which call the owner back and take the dialog away
// from inside their own press.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "progression/SaveParam.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Label.h"
#include "runtime/widgets/EditBox.h"
#include "runtime/widgets/Menu.h"
#include "screens/TitleScene.h"
#include "support/AppFixture.h"
#include "support/ScopedEnv.h"
#include "ui/UIEdit.h"

namespace {

const rt::Rect kInsets(10, 10, 44, 44);

// Stands in for the screen that opened the entry. The call comes from inside the button's press,
// before the dialog goes, so the result is copied out here; the tests read this copy afterwards
// and not the dialog.
struct Owner : CallbackDelegate {
  void called(void* dialog) {
    ++calls;
    result = static_cast<UIEdit*>(dialog)->m_nResult;
  }
  int calls = 0;
  // Neither of the results the tests look for, 0 after deciding and -1 after cancelling, so a
  // callback that never came can't pass for one of them.
  int result = -2;
};

class UIEditTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    scene_ = rt::Scene::create();
    director().runWithScene(scene_);
  }
  // A name entry on the screen, held by nothing but its parent, open and ready for taps.
  UIEdit* openEntry(bool twoButtons = true) {
    UIEdit* entry = UIEdit::create("dialog.png", kInsets, &owner_, callbackOf(&Owner::called));
    EXPECT_NE(entry, nullptr);
    entry->createDialog(twoButtons, "button_green.png", kInsets, 30);
    scene_->addChild(entry);
    // Gives the opening animation time to finish, so that taps land on a dialog that is fully
    // open. Nothing here calls open(): building the entry starts it.
    frames(30);
    return entry;
  }
  // Text as the keyboard sends it, through SDL's event queue.
  static void type(const char* utf8) {
    // Zeroed first, because the copy below stops one byte short of the buffer and relies on that
    // last byte already being the terminator. A text longer than the buffer would be cut, possibly
    // inside a character.
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    e.text.windowID = SDL_GetWindowID(director().getWindow());
    SDL_PushEvent(&e);
    // Pushing only queues the event; one frame lets the application read it before the test looks
    // at the box.
    frames(1);
  }
  rt::Scene* scene_ = nullptr;
  Owner owner_;
  // As members these are in place before SetUp runs and last until the fixture is destroyed, so
  // the Japanese texts expected below don't depend on the machine's own locale.
  ScopedEnv japanese_{"LC_ALL", "ja_JP.UTF-8"};
  ScopedEnv noList_{"LANGUAGE", nullptr};
};

TEST_F(UIEditTest, LaidOutWithTheBoxAboveTheButtons) {
  UIEdit* entry = openEntry();
  ASSERT_EQ(entry->m_buttons.m_nNum, 2);
  EXPECT_EQ(entry->m_buttons[0]->getTitle(), "決定");
  EXPECT_EQ(entry->m_buttons[1]->getTitle(), "キャンセル");
  EXPECT_EQ(entry->m_pMessage->getString(),
            "名前を入力してください(8文字)\n(後から[ランキング→設定]で変更可)");
  EXPECT_EQ(entry->getPosition(), rt::Vec2(320, 568));
  const float d = entry->m_size.x;
  const float b = entry->m_buttons[0]->getPreferredSize().width;
  EXPECT_EQ(entry->m_buttons[1]->getPreferredSize().width, b);
  // The content is as wide as two buttons, cut to a whole number, but at least 350; the dialog
  // adds 100 and stops at 590. Buttons of 150 give 350 and a dialog of 450, buttons of 200 give
  // 400 and 500, and buttons of 260 give 520 and the limit of 590.
  const float w = 2 * b < 350 ? 350 : float(int(2 * b));
  EXPECT_EQ(d, w < 490 ? w + 100 : 590);
  // The box sits at half the width in whole numbers, so a dialog 455 wide puts it at 227, while
  // the buttons below use the exact half.
  EXPECT_EQ(entry->m_pEditBox->getPosition(), rt::Vec2(float(int(d) / 2), 130));
  EXPECT_EQ(entry->m_pEditBox->getContentSize(), rt::Size(350, 64));
  EXPECT_EQ(entry->m_pEditBox->getMaxLength(), 8);
  EXPECT_EQ(entry->m_pEditBox->getReturnType(), rt::EditBox::ReturnType::Done);
  // With a dialog of 500 and buttons of 200 this is 250 - 100 - 10 = 140.
  EXPECT_EQ(entry->m_buttons[0]->getPosition(), rt::Vec2(d / 2 - b / 2 - 10, 50));
  EXPECT_EQ(entry->m_nAnim, UIFrame::kOpen);

  // Changed while the first dialog still exists: the language is looked up when a dialog is built,
  // so only the one created after this line is in English.
  ScopedEnv english("LC_ALL", "en_US.UTF-8");
  UIEdit* single = UIEdit::create("dialog.png", kInsets, nullptr, nullptr);
  single->createDialog(false, "button_green.png", kInsets, 30);
  ASSERT_EQ(single->m_buttons.m_nNum, 1);
  EXPECT_EQ(single->m_buttons[0]->getTitle(), "Decide");
  EXPECT_EQ(single->m_pMessage->getString(), "What your name?");
  EXPECT_EQ(single->m_buttons[0]->getPosition(), rt::Vec2(single->m_size.x / 2, 50));
}

TEST_F(UIEditTest, DecideWithAnEmptyBoxKeepsTheDialogAndStoresNothing) {
  UIEdit* entry = openEntry();
  tap(entry->m_buttons[0]);
  EXPECT_EQ(entry->getParent(), scene_);
  // The same value a cancel leaves, so the count of calls below is what tells a refused decision
  // from a cancelled one.
  EXPECT_EQ(entry->m_nResult, -1);
  EXPECT_EQ(owner_.calls, 0);
  // The fallback tells a key that was never written from an empty name that was.
  EXPECT_EQ(rt::UserDefaults::getInstance()->getString("EditName", "none"), "none");
}

TEST_F(UIEditTest, TheBoxTakesEightCharactersAndDecideStoresThem) {
  UIEdit* entry = openEntry();
  tap(entry->m_pEditBox);
  ASSERT_TRUE(entry->m_pEditBox->isEditing());
  // Three characters and then five fill the box exactly. They take 14 bytes in UTF-8, so a limit
  // that counted bytes would cut the name short.
  type("名人戦");
  type("ABCDE");
  type("F");  // the ninth character
  EXPECT_EQ(entry->m_pEditBox->getText(), "名人戦ABCDE");

  int flushes = 0;
  // The observer holds a reference to the local counter, so it has to be taken off again before
  // this test returns.
  rt::UserDefaults::getInstance()->setObserver(
      [&](rt::UserDefaults::Operation op, const std::string&) {
        flushes += op == rt::UserDefaults::Operation::Flush;
      });
  tap(entry->m_buttons[0]);  // also ends typing
  rt::UserDefaults::getInstance()->setObserver(nullptr);
  // One decision writes the settings out once. From the tap on, entry may point to a freed dialog,
  // so the checks use the owner, the scene and the stored settings.
  EXPECT_EQ(flushes, 1);
  EXPECT_EQ(rt::UserDefaults::getInstance()->getString("EditName"), "名人戦ABCDE");
  EXPECT_EQ(owner_.calls, 1);
  EXPECT_EQ(owner_.result, 0);
  EXPECT_TRUE(scene_->getChildren().empty()) << "the dialog took itself away";
  frames(2);  // and is gone for good, with its buttons, once the press is over
}

TEST_F(UIEditTest, CancelCallsBackWithNoResultAndTakesTheDialogAway) {
  // A name is stored beforehand so that a cancel which wrote the typed text would show up as a
  // changed value at the end.
  SaveParam::getInstance()->set("EditName", std::string("先客"));
  SaveParam::getInstance()->save();
  UIEdit* entry = openEntry();
  tap(entry->m_pEditBox);
  type("新しい名前");
  tap(entry->m_buttons[1]);
  EXPECT_EQ(owner_.calls, 1);
  EXPECT_EQ(owner_.result, -1);
  EXPECT_TRUE(scene_->getChildren().empty());
  EXPECT_EQ(rt::UserDefaults::getInstance()->getString("EditName"), "先客");
  frames(2);
}

TEST_F(UIEditTest, TheTitleAsksForANameOnlyWhenItHasNone) {
  // Ends the run with the fixture's scene so that the title can be started in its place; scene_ is
  // not used after this.
  director().end();
  TitleScene* title = TitleScene::create();
  director().runWithScene(title);
  // Compared with later counts, so the test doesn't depend on how many children the title builds
  // for itself.
  const size_t before = title->getChildrenCount();
  title->menuAction_ranking();
  ASSERT_EQ(title->getChildrenCount(), before + 1);
  // The entry is expected as the newest child, and the cast gives null if something else was
  // added.
  auto* entry = dynamic_cast<UIEdit*>(title->getChildren().back());
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(title->m_pMenu->isVisible());
  frames(30);
  tap(entry->m_pEditBox);
  type("ナナシ");
  tap(entry->m_buttons[0]);
  EXPECT_TRUE(title->m_pMenu->isVisible()) << "the name entry's callback shows the menu again";
  EXPECT_EQ(title->getChildrenCount(), before);
  EXPECT_EQ(rt::UserDefaults::getInstance()->getString("EditName"), "ナナシ");

  title->menuAction_ranking();  // a name is stored: no entry
  EXPECT_EQ(title->getChildrenCount(), before);
  EXPECT_TRUE(title->m_pMenu->isVisible());
}

}  // namespace
