#pragma once
// What the message dialogs and the name entry share: their message label and the layout that
// sizes the frame round the message and places the buttons.
#include <string>
#include <vector>

#include "runtime/core/Types.h"

namespace rt {
class Label;
class Node;
class RenderTexture;
}  // namespace rt
class UIFrame;
class UIBtnBase;

// The dialogs' place: the centre of the 640 x 1136 design area.
inline constexpr rt::Vec2 kDialogCentre{320, 568};

struct DialogLayout {
  enum Mode { kOneButton = 0, kSideBySide = 1, kColumn = 2 };

  // Makes the message label on first use (white, in the game font, hanging from its
  // position, lines centred) and sets its text.
  static rt::Label* message(UIFrame* frame, rt::Label*& label, const std::string& text,
                            float fontSize);

  // Sizes `frame` round `message` and places the buttons as `mode` says; the edit box, when
  // given, goes above the buttons. Black outlines of width 4 go behind the message (replacing
  // one made by an earlier layout) and round every title. Nothing happens without a message
  // or a button.
  static void resize(UIFrame* frame, rt::Label* message, rt::RenderTexture*& messageStroke,
                     const std::vector<UIBtnBase*>& buttons, Mode mode, rt::Node* editBox);
};
