#pragma once
// A single line of text to type into, over a nine-slice background: a ranking name.
//
// A tap on the box gives it the keyboard (SDL's text input runs only then, with an input
// method's candidate window placed beside the box); a tap anywhere else, Enter or Escape takes
// the keyboard away. Typed text is appended up to the maximum length, counted in characters
// (code points), not bytes; control characters and malformed UTF-8 are refused; Backspace
// deletes one character. While an input method composes, its composition shows after the
// text in another colour and is only counted once committed. Ctrl+V pastes as if typed.
#include <string>

#include "runtime/input/TextInput.h"
#include "runtime/widgets/Control.h"

namespace rt {

class Label;
class LayerColor;
class Scale9Sprite;

class EditBox;

class EditBoxDelegate {
 public:
  virtual ~EditBoxDelegate() = default;
  virtual void editBoxEditingDidBegin(EditBox*) {}
  virtual void editBoxEditingDidEnd(EditBox*) {}
  virtual void editBoxTextChanged(EditBox*, const std::string& /*text*/) {}
  // Enter was pressed (the keyboard's return key: "done").
  virtual void editBoxReturn(EditBox*) {}
};

class EditBox : public Control, public TextInputReceiver {
 public:
  enum class ReturnType { Default, Done, Send, Search, Go };
  // Asked before menus and buttons, so that a tap on one of them also ends editing.
  static constexpr int kTouchPriority = -129;
  static constexpr float kPadding = 12;
  static constexpr float kDefaultFontSize = 30;

  // Takes the background; null without one or with an empty size.
  static EditBox* create(const Size& size, Scale9Sprite* background);
  bool initWithSizeAndBackground(const Size& size, Scale9Sprite* background);
  ~EditBox() override;

  void setText(const std::string& text);
  const std::string& getText() const { return text_; }
  void setPlaceholder(const std::string& text);
  const std::string& getPlaceholder() const { return placeholder_; }
  void setFontColor(const Color3B& color);
  void setPlaceholderFontColor(const Color3B& color);
  void setFontSize(float size);
  // In characters; 0 or less: no limit. Text already longer is cut.
  void setMaxLength(int characters);
  int getMaxLength() const { return maxLength_; }
  void setReturnType(ReturnType type) { returnType_ = type; }
  ReturnType getReturnType() const { return returnType_; }
  void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }

  void beginEditing();
  void endEditing();
  bool isEditing() const { return editing_; }
  const std::string& getComposition() const { return composition_; }
  Label* getTextLabel() const { return textLabel_; }

  void onTextInput(const std::string& text) override;
  void onTextEditing(const std::string& composition, int cursor) override;
  void onTextKey(SDL_Keycode key) override;
  void onTextInputStopped() override;

  bool onTouchBegan(Touch* touch) override;
  void onExit() override;
  void setVisible(bool visible) override;
  // Text longer than the box is cut at its edges rather than spilling over the dialog.
  void visit(Renderer& renderer, const glm::mat3& parentToWorld) override;

 protected:
  void refresh();
  Rect worldRect() const;

  Scale9Sprite* background_ = nullptr;
  Label* textLabel_ = nullptr;
  Label* compositionLabel_ = nullptr;
  LayerColor* caret_ = nullptr;
  std::string text_, placeholder_, composition_;
  Color3B fontColor_ = Color3B::WHITE;
  Color3B placeholderColor_ = Color3B::GRAY;
  Color3B compositionColor_{255, 230, 120};
  float fontSize_ = kDefaultFontSize;
  int maxLength_ = 0;
  ReturnType returnType_ = ReturnType::Default;
  EditBoxDelegate* delegate_ = nullptr;
  bool editing_ = false;
};

}  // namespace rt
