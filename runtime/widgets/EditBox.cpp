/*
 * Edits one line of text with the keyboard input that the Director passes on. A tap leads to
 * beginEditing, which asks for text input; from then on committed text arrives in onTextInput,
 * unfinished input-method text in onTextEditing and special keys in onTextKey, all ignored unless
 * editing_ is set. The committed text_ and the pending composition_ are kept apart, and refresh
 * derives the labels and caret position from them, so it must follow any change to either. Editing
 * ends through endEditing, or through onTextInputStopped when the keyboard was taken away.
 */
#include "runtime/widgets/EditBox.h"

#include <algorithm>
#include <vector>

#include "runtime/core/Director.h"
#include "runtime/render/Label.h"
#include "runtime/render/LayerColor.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Scale9Sprite.h"
#include "runtime/widgets/HitTest.h"
#include "runtime/widgets/Utf8.h"

namespace rt {

namespace {
constexpr const char* kGameFont = "rounded-mplus-1c-bold.ttf";
constexpr float kBlink = 0.5f;  // seconds the caret stays on, then off

// Refuses the C0 range, DEL and the C1 range: a line feed (0x0A) or tab is dropped, a space (0x20)
// is kept.
bool isControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
  return createAutoreleasedWith<EditBox>(
      [&](EditBox* box) { return box->initWithSizeAndBackground(size, background); });
}

bool EditBox::initWithSizeAndBackground(const Size& size, Scale9Sprite* background) {
  if (!background || size.width <= 0 || size.height <= 0 || !Control::init()) return false;
  setTouchPriority(kTouchPriority);
  setContentSize(size);
  background_ = background;
  background_->setAnchorPoint({0, 0});
  background_->setPosition(0, 0);
  background_->setPreferredSize(size);
  addChild(background_, -1);
  textLabel_ = Label::createWithTTF("", kGameFont, fontSize_);
  compositionLabel_ = Label::createWithTTF("", kGameFont, fontSize_);
  caret_ = LayerColor::create({255, 255, 255, 255}, 3, fontSize_);
  if (!textLabel_ || !compositionLabel_ || !caret_) return false;
  for (Node* part : {static_cast<Node*>(textLabel_), static_cast<Node*>(compositionLabel_)}) {
    // Anchored at the left middle, both labels grow rightwards from their x, which is what refresh
    // counts on when it puts the composition straight after the text.
    part->setAnchorPoint({0, 0.5f});
    addChild(part, 1);
  }
  caret_->setVisible(false);
  addChild(caret_, 2);
  // Focus comes with a tap that lifts on the box.
  addHandler(ControlEvent::TouchUpInside, [this](Ref*, ControlEvent) { beginEditing(); });
  refresh();
  return true;
}

EditBox::~EditBox() {
  // Without a scene to leave (destroyed while editing), still hand the keyboard back.
  Director::getInstance()->stopTextInput(this);
}

// Replaces the text without telling the delegate or the handlers. Malformed UTF-8 empties the box.
// Control characters do not count towards the limit: with a maximum of 3, "a", a line feed and
// "bcd" become "abc".
void EditBox::setText(const std::string& text) {
  std::vector<std::string> characters;
  if (!SplitUtf8(text, characters)) characters.clear();
  std::string kept;
  int count = 0;
  for (const std::string& c : characters) {
    if (maxLength_ > 0 && count >= maxLength_) break;
    if (isControlCharacter(DecodeUtf8Character(c))) continue;
    kept += c;
    ++count;
  }
  // Built in a separate string first because setMaxLength passes text_ itself as the argument.
  text_ = kept;
  refresh();
}

void EditBox::setPlaceholder(const std::string& text) {
  placeholder_ = text;
  refresh();
}

void EditBox::setFontColor(const Color3B& color) {
  fontColor_ = color;
  refresh();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
  placeholderColor_ = color;
  refresh();
}

void EditBox::setFontSize(float size) {
  if (size <= 0) return;
  fontSize_ = size;
  textLabel_->setFontSize(size);
  compositionLabel_->setFontSize(size);
  caret_->setContentSize({3, size});
  refresh();
}

// Zero or less means no limit. Lowering the limit cuts the present text at once; raising it later
// does not bring the cut part back.
void EditBox::setMaxLength(int characters) {
  maxLength_ = characters;
  if (maxLength_ > 0 && CountUtf8Characters(text_) > maxLength_) setText(text_);
}

void EditBox::refresh() {
  const Size size = getContentSize();
  const bool showPlaceholder = text_.empty() && composition_.empty() && !editing_;
  textLabel_->setString(showPlaceholder ? placeholder_ : text_);
  textLabel_->setColor(showPlaceholder ? placeholderColor_ : fontColor_);
  compositionLabel_->setString(composition_);
  compositionLabel_->setColor(compositionColor_);
  const float textWidth = showPlaceholder ? 0 : textLabel_->getContentSize().width;
  const float width = textWidth + compositionLabel_->getContentSize().width;
  // While typing, a line longer than the box slides left so that its end and the caret show.
  const float room = size.width - 2 * kPadding;
  const float shift = editing_ && width > room ? width - room : 0;
  textLabel_->setPosition(kPadding - shift, size.height / 2);
  compositionLabel_->setPosition(kPadding - shift + textWidth, size.height / 2);
  // The cap keeps the caret within the right padding when the line fills the box.
  caret_->setPosition(std::min(kPadding - shift + width + 1, size.width - kPadding / 2),
                      (size.height - fontSize_) / 2);
}

Rect EditBox::worldRect() const {
  const Size size = getContentSize();
  Vec2 a = convertToWorldSpace({0, 0}), b = convertToWorldSpace({size.width, size.height});
  // Taking the minimum and the absolute difference keeps the size positive even when a mirrored
  // ancestor swaps the corners.
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void EditBox::beginEditing() {
  if (editing_ || !isRunning() || !IsShownInTree(this)) return;
  editing_ = true;
  composition_.clear();
  Director::getInstance()->startTextInput(this, worldRect());
  caret_->setVisible(true);
  // The name is what endEditing and onTextInputStopped use to stop the blinking, so it must be the
  // same in all three places.
  schedule([this](float) { caret_->setVisible(!caret_->isVisible()); }, kBlink, "caret");
  refresh();
  retain();  // the delegate may hide or remove the box
  if (delegate_) delegate_->editBoxEditingDidBegin(this);
  sendEvents(ControlEvent::EditingDidBegin);
  release();
}

void EditBox::endEditing() {
  if (!editing_) return;
  // Cleared before anything else is called, so a nested call to endEditing or onTextInputStopped,
  // from a delegate that hides the box for instance, returns at once and the end is reported once.
  editing_ = false;
  // An uncommitted composition is the input method's, not the name's.
  composition_.clear();
  Director::getInstance()->stopTextInput(this);
  unschedule("caret");
  caret_->setVisible(false);
  refresh();
  keepAliveThisFrame();
  if (delegate_) delegate_->editBoxEditingDidEnd(this);
  sendEvents(ControlEvent::EditingDidEnd);
}

// Takes the same steps as endEditing apart from stopTextInput; a change to one usually belongs in
// the other.
void EditBox::onTextInputStopped() {
  if (!editing_) return;
  // Someone else has the keyboard: end without asking SDL to stop it again.
  editing_ = false;
  composition_.clear();
  unschedule("caret");
  caret_->setVisible(false);
  refresh();
  keepAliveThisFrame();
  if (delegate_) delegate_->editBoxEditingDidEnd(this);
  sendEvents(ControlEvent::EditingDidEnd);
}

// Appends typed, committed or pasted text. Malformed input is refused whole, while text that is
// too long is cut: with a maximum of 5 and "abcd" present, "xyz" adds only the "x". Listeners are
// told only if something was added, so typing into a full box stays silent.
void EditBox::onTextInput(const std::string& text) {
  if (!editing_) return;
  std::vector<std::string> characters;
  if (!SplitUtf8(text, characters)) return;
  // Committed text takes the place of the composition that led to it; keeping both would show it
  // twice.
  composition_.clear();
  int count = CountUtf8Characters(text_);
  bool changed = false;
  for (const std::string& c : characters) {
    if (isControlCharacter(DecodeUtf8Character(c))) continue;
    if (maxLength_ > 0 && count >= maxLength_) break;
    text_ += c;
    ++count;
    changed = true;
  }
  refresh();
  if (changed) {
    keepAliveThisFrame();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
    sendEvents(ControlEvent::ValueChanged);
  }
}

void EditBox::onTextEditing(const std::string& composition, int) {
  if (!editing_) return;
  std::vector<std::string> characters;
  // The composition is only displayed: it is not checked against the maximum length and raises no
  // ValueChanged until it is committed.
  composition_ = SplitUtf8(composition, characters) ? composition : std::string();
  refresh();
}

void EditBox::onTextKey(SDL_Keycode key) {
  if (!editing_) return;
  switch (key) {
    case SDLK_BACKSPACE:
      // While composing, Backspace belongs to the input method.
      if (!composition_.empty() || text_.empty()) return;
      // Removes a whole character, not a byte, so a three-byte kana goes with one key press and
      // text_ stays valid UTF-8.
      text_ = DropLastUtf8Character(text_);
      refresh();
      keepAliveThisFrame();
      if (delegate_) delegate_->editBoxTextChanged(this, text_);
      sendEvents(ControlEvent::ValueChanged);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (!composition_.empty()) return;  // Enter commits the composition first
      // The delegate may remove the box in editBoxReturn, yet endEditing still has to run on it.
      // If the delegate has already ended editing, that call does nothing.
      keepAliveThisFrame();
      if (delegate_) delegate_->editBoxReturn(this);
      endEditing();
      break;
    // Escape keeps what was typed; the earlier text is not restored.
    case SDLK_ESCAPE: endEditing(); break;
    case SDLK_v:
      // Ctrl+V pastes as if typed: the same limit, control characters (line ends) refused.
      if ((SDL_GetModState() & KMOD_CTRL) && composition_.empty() && SDL_HasClipboardText()) {
        if (char* pasted = SDL_GetClipboardText()) {
          // SDL leaves its clipboard buffer to the caller to free, so it is copied and released
          // before onTextInput runs any handlers.
          std::string text = pasted;
          SDL_free(pasted);
          onTextInput(text);
        }
      }
      break;
    default: break;
  }
}

bool EditBox::onTouchBegan(Touch* touch) {
  // Asked early and answering no, a tap outside reaches whatever lies there, and ends editing.
  if (editing_ && !isTouchInside(touch)) endEditing();
  // A touch outside is turned down by the base class. One inside is tracked as a press, and its
  // release calls beginEditing, which returns early if editing is already on.
  return Control::onTouchBegan(touch);
}

void EditBox::onExit() {
  // Comes before the base class leaves the scene, so that the keyboard is handed back and the
  // blinking stopped first.
  endEditing();
  Control::onExit();
}

void EditBox::visit(Renderer& renderer, const glm::mat3& parentToWorld) {
  if (!isVisible()) return;
  const glm::mat3 toWorld = parentToWorld * getNodeToParentTransform();
  const Size size = getContentSize();
  const glm::vec3 a = toWorld * glm::vec3(0, 0, 1),
                  b = toWorld * glm::vec3(size.width, size.height, 1);
  // Clips the children to the box in world space, which hides the part of a long line that refresh
  // has slid out. Each push needs its pop, hence the visibility test before it.
  renderer.pushClip(
      Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
  Control::visit(renderer, parentToWorld);
  renderer.popClip();
}

void EditBox::setVisible(bool visible) {
  // A hidden box must not go on taking keys. Showing it again does not resume editing.
  if (!visible) endEditing();
  Control::setVisible(visible);
}

}  // namespace rt
