// The single-line edit box fed by SDL's own text, composition and key events.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "runtime/render/Label.h"
#include "runtime/render/Scale9Sprite.h"
#include "runtime/widgets/ControlButton.h"
#include "runtime/widgets/EditBox.h"
#include "runtime/widgets/Utf8.h"

namespace rt::testing {
namespace {

void pushText(const std::string& text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text.c_str(), sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void pushComposition(const std::string& text) {
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  std::strncpy(e.edit.text, text.c_str(), sizeof e.edit.text - 1);
  e.edit.start = CountUtf8Characters(text);
  SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

struct Recorder : EditBoxDelegate {
  void editBoxEditingDidBegin(EditBox*) override { log.push_back("begin"); }
  void editBoxEditingDidEnd(EditBox*) override { log.push_back("end"); }
  void editBoxTextChanged(EditBox*, const std::string& text) override {
    log.push_back("text " + text);
  }
  void editBoxReturn(EditBox*) override { log.push_back("return"); }
  std::vector<std::string> log;
};

class EditBoxTest : public WidgetTest {
 protected:
  // The name entry's box: 350 x 64 centred at (320, 568), at most 8 characters.
  EditBox* nameBox() {
    EditBox* box = EditBox::create({350, 64}, Scale9Sprite::create("button.png"));
    box->setPosition(320, 568);
    box->setMaxLength(8);
    box->setPlaceholder("名前");
    box->setReturnType(EditBox::ReturnType::Done);
    box->setDelegate(&recorder);
    scene_->addChild(box);
    return box;
  }
  Recorder recorder;
};

TEST_F(EditBoxTest, TextInputRunsOnlyWhileTheBoxHasFocus) {
  EditBox* box = nameBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());
  // Typing before focus goes nowhere.
  pushText("a");
  frames(1);
  EXPECT_EQ(box->getText(), "");
  EXPECT_EQ(box->getTextLabel()->getString(), "名前");

  tap({320, 568});
  EXPECT_TRUE(box->isEditing());
  EXPECT_TRUE(SDL_IsTextInputActive());
  EXPECT_EQ(director().getTextInputReceiver(), box);
  // The candidate window goes beside the box: its rectangle in window coordinates (the
  // window is the design's size, y down).
  const SDL_Rect& rect = director().getTextInputRect();
  EXPECT_EQ(rect.x, 145);
  EXPECT_EQ(rect.y, 1136 - 568 - 32);
  EXPECT_EQ(rect.w, 350);
  EXPECT_EQ(rect.h, 64);

  // A tap elsewhere ends editing, and still reaches what lies there.
  Label* title = Label::createWithTTF("決定", "rounded-mplus-1c-bold.ttf", 30);
  ControlButton* decide = ControlButton::create(title, Scale9Sprite::create("button.png"));
  decide->setPosition(320, 300);
  int presses = 0;
  decide->addHandler(ControlEvent::TouchUpInside, [&](Ref*, ControlEvent) { ++presses; });
  scene_->addChild(decide);
  tap({320, 300});
  EXPECT_FALSE(box->isEditing());
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "end"}));

  // Leaving the scene while editing hands the keyboard back too.
  tap({320, 568});
  ASSERT_TRUE(SDL_IsTextInputActive());
  box->removeFromParent();
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_EQ(director().getTextInputReceiver(), nullptr);
}

TEST_F(EditBoxTest, TheNinthCharacterOfAJapaneseNameIsRefusedAndBackspaceDeletesACharacter) {
  EditBox* box = nameBox();
  tap({320, 568});
  pushText("羽生");    // 6 bytes, 2 characters
  pushText("善治ab");  // now 6 characters
  pushText("\x01\t");  // control characters are refused
  pushText("cde");     // only "cd" fits: 8 characters, 22 bytes
  frames(1);
  EXPECT_EQ(box->getText(), "羽生善治abcd");
  EXPECT_EQ(CountUtf8Characters(box->getText()), 8);
  pushText("名");
  frames(1);
  EXPECT_EQ(box->getText(), "羽生善治abcd");

  pushKey(SDLK_BACKSPACE);
  pushKey(SDLK_BACKSPACE);
  pushKey(SDLK_BACKSPACE);
  frames(1);
  EXPECT_EQ(box->getText(), "羽生善治a");
  pushText("\xE5\x90");  // a character cut short: malformed, refused whole
  pushText("名人");
  frames(1);
  EXPECT_EQ(box->getText(), "羽生善治a名人");

  // Enter is "done": the delegate hears return, then the end of editing.
  recorder.log.clear();
  pushKey(SDLK_RETURN);
  frames(1);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"return", "end"}));
  EXPECT_FALSE(box->isEditing());
  // Without a limit, a line longer than the box slides left while typed so its end shows,
  // and comes back to its start when editing ends.
  box->setMaxLength(0);
  tap({320, 568});
  pushText("WWWWWWWWWWWWWWWWWWWWWWWW");
  frames(1);
  Label* label = box->getTextLabel();
  EXPECT_LT(label->getPositionX(), 0);
  EXPECT_NEAR(label->getPositionX() + label->getContentSize().width, 350 - EditBox::kPadding, 1);
  pushKey(SDLK_RETURN);
  frames(1);
  EXPECT_EQ(label->getPositionX(), EditBox::kPadding);
  box->setMaxLength(8);
  // A text set from outside is cut to the limit and cleaned the same way.
  box->setText("一二三四五六七八九十");
  EXPECT_EQ(box->getText(), "一二三四五六七八");
}

TEST_F(EditBoxTest, APasteIsTypedTextUnderTheSameLimit) {
  EditBox* box = nameBox();
  tap({320, 568});
  ASSERT_EQ(SDL_SetClipboardText("中原誠\n十六世名人"), 0) << SDL_GetError();
  pushKey(SDLK_v);  // without Ctrl: an ordinary key, nothing pasted
  frames(1);
  EXPECT_EQ(box->getText(), "");
  SDL_SetModState(KMOD_LCTRL);
  pushKey(SDLK_v);
  frames(1);
  SDL_SetModState(KMOD_NONE);
  // The line end is refused and the eight characters that fit are kept.
  EXPECT_EQ(box->getText(), "中原誠十六世名人");
}

TEST_F(EditBoxTest, ACompositionShowsInTheBoxUntilCommittedAndCountsOnlyThen) {
  EditBox* box = nameBox();
  tap({320, 568});
  pushText("abcdef");
  pushComposition("めいじん");
  frames(1);
  EXPECT_EQ(box->getComposition(), "めいじん");
  EXPECT_EQ(box->getText(), "abcdef");
  // Backspace and Enter belong to the input method while it composes.
  pushKey(SDLK_BACKSPACE);
  pushKey(SDLK_RETURN);
  frames(1);
  EXPECT_EQ(box->getText(), "abcdef");
  EXPECT_TRUE(box->isEditing());
  // The commit replaces the composition; only two of its characters fit.
  pushComposition("");
  pushText("名人戦");
  frames(1);
  EXPECT_EQ(box->getComposition(), "");
  EXPECT_EQ(box->getText(), "abcdef名人");
  // Ending with a composition open drops it.
  pushKey(SDLK_BACKSPACE);
  pushComposition("せん");
  pushKey(SDLK_ESCAPE);
  frames(1);
  EXPECT_FALSE(box->isEditing());
  EXPECT_EQ(box->getComposition(), "");
  EXPECT_EQ(box->getText(), "abcdef名");
}

TEST_F(EditBoxTest, AHiddenBoxTakesNoFocusAndASecondBoxTakesTheKeyboardFromTheFirst) {
  EditBox* first = nameBox();
  EditBox* second = EditBox::create({350, 64}, Scale9Sprite::create("button.png"));
  second->setPosition(320, 800);
  scene_->addChild(second);
  tap({320, 568});
  ASSERT_TRUE(first->isEditing());
  tap({320, 800});
  EXPECT_FALSE(first->isEditing());
  EXPECT_TRUE(second->isEditing());
  pushText("x");
  frames(1);
  EXPECT_EQ(first->getText(), "");
  EXPECT_EQ(second->getText(), "x");
  second->setVisible(false);
  EXPECT_FALSE(second->isEditing());
  EXPECT_FALSE(SDL_IsTextInputActive());
  tap({320, 800});
  EXPECT_FALSE(second->isEditing());
  EXPECT_EQ(EditBox::create({0, 64}, Scale9Sprite::create("button.png")), nullptr);
}

TEST(Utf8, SplitsCountsAndRefusesMalformedText) {
  struct Case {
    const char* text;
    int characters;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"名人", 2},
      {"\xF0\x9F\x98\x80", 1},   // outside the basic plane: one character of four bytes
      {"\xC0\xAF", -1},          // overlong "/"
      {"\xED\xA0\x80", -1},      // a surrogate
      {"\xF4\x90\x80\x80", -1},  // past U+10FFFF
      {"\xE5\x90", -1},          // cut short
      {"\x80", -1},              // a lone continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(CountUtf8Characters(c.text), c.characters) << c.text;
  EXPECT_EQ(DropLastUtf8Character("羽生"), "羽");
  EXPECT_EQ(DropLastUtf8Character("a\xF0\x9F\x98\x80"), "a");
  EXPECT_EQ(DropLastUtf8Character(""), "");
}

}  // namespace
}  // namespace rt::testing
