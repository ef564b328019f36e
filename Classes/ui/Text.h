#pragma once
// Text: a text node that keeps a dark outline in step with its string, so that every text of
// the game stays readable over the board and the artwork.
//
// The outline is the text drawn 24 times round a circle into a render texture, source-alpha
// over one, in the outline colour. It costs a render texture and 24 draws per rebuild, so it is
// rebuilt only when the string or the outline colour changes, never per frame.
#include <string>

#include "runtime/core/Node.h"
#include "runtime/render/Label.h"

namespace rt {
class RenderTexture;
class Sprite;
}  // namespace rt

class Text : public rt::Node {
 public:
  static constexpr const char* kFont = "rounded-mplus-1c-bold.ttf";

  // Dimensions and alignments are accepted for callers that pass them; the label measures
  // itself.
  static Text* create(const std::string& text, float fontSize, int strokeSize);
  static Text* create(const std::string& text, float fontSize, int strokeSize,
                      const rt::Size& dimensions, rt::TextHAlignment hAlign);
  static Text* create(const std::string& text, float fontSize, int strokeSize,
                      const rt::Size& dimensions, rt::TextHAlignment hAlign,
                      rt::TextVAlignment vAlign);
  bool init(const std::string& text, float fontSize, int strokeSize);

  void setString(const std::string& text);
  // The fill of the letters; the outline keeps its colour.
  void setColor(const rt::Color3B& color) override;
  void setAroundColor(const rt::Color3B& color);

  // The outline of `sprite`'s picture, size design units wide, placed (in the sprite's parent
  // space) where it lies behind the sprite; not yet added to any parent. The sprite is left as
  // it was. Null when no render texture can be made.
  static rt::RenderTexture* createStroke(rt::Sprite* sprite, int size, const rt::Color3B& color,
                                         uint8_t opacity);

  rt::Label* m_pLabel = nullptr;
  rt::RenderTexture* m_pStroke = nullptr;
  int m_nStrokeSize = 0;
  rt::Color3B m_strokeColor = rt::Color3B::BLACK;

 private:
  void _createEdge();
};
