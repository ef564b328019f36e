#pragma once
// A push button: a nine-slice background stretched to the preferred size with a title label
// centred on it. While pressed the background darkens and the title takes its highlighted
// colour; releasing over the button fires ControlEvent::TouchUpInside. The title's colour can
// be set per state and it can carry an outline (drawn once into a texture, redrawn when the
// title, its colour or the outline changes, never per frame).
#include <map>
#include <string>

#include "runtime/widgets/Control.h"

namespace rt {

class Label;
class RenderTexture;
class Scale9Sprite;

class ControlButton : public Control {
 public:
  // Room kept round the title when no preferred size asks for more.
  static constexpr float kMarginX = 12, kMarginY = 6;
  static constexpr Color3B kPressedTint{170, 170, 170};

  // Takes both nodes; null when either is missing.
  static ControlButton* create(Label* title, Scale9Sprite* background);
  bool initWithLabelAndBackground(Label* title, Scale9Sprite* background);

  // The background's size: at least the title plus the margins.
  void setPreferredSize(const Size& size);
  Size getPreferredSize() const { return preferredSize_; }

  Label* getTitleLabel() const { return title_; }
  Scale9Sprite* getBackground() const { return background_; }
  void setTitle(const std::string& text);
  const std::string& getTitle() const;
  // The title's colour in `state`; states without one use the normal colour.
  void setTitleColorForState(const Color3B& color, State state);
  Color3B getTitleColorForState(State state) const;
  // An outline of `width` design units round the title; width 0 removes it.
  void setTitleOutline(const Color3B& color, float width);
  RenderTexture* getTitleOutline() const { return outline_; }

 protected:
  void needsLayout() override;
  void rebuildOutline();

  Label* title_ = nullptr;
  Scale9Sprite* background_ = nullptr;
  RenderTexture* outline_ = nullptr;
  Size preferredSize_;
  std::map<State, Color3B> titleColors_;
  Color3B outlineColor_ = Color3B::BLACK;
  float outlineWidth_ = 0;
  std::string outlinedText_;
};

}  // namespace rt
