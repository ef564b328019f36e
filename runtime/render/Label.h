#pragma once
// Text drawn with a TrueType font. A label is a sprite whose texture is its rendered text, so
// it goes wherever a sprite does (texture size, colour, opacity, blend, drawing into a render
// texture). Glyphs are rendered white and tinted by the text colour times the node colour.
// The picture holds as many pixels per design unit as the window shows (Renderer::
// getTextScale), so text stays sharp in a window larger than the design; its texture's
// content size is still in design units.
//
// Size: without dimensions the content size is the measured text (widest line by the lines'
// height). With a width the text wraps at it (at spaces where a line has them, else between
// any two characters, as Japanese text breaks) and the content size is that width by the
// given height, or by the wrapped text's height when the height is 0.
#include <string>
#include <vector>

#include "runtime/render/Sprite.h"

namespace rt {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Sprite {
 public:
  // `fontFile` is looked up through FileUtils; a name that is no readable font file (such
  // as "Arial") falls back to the game's font, then to the system's M+ font.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = Size(),
                              TextHAlignment hAlignment = TextHAlignment::LEFT,
                              TextVAlignment vAlignment = TextVAlignment::TOP);
  static Label* create();

  bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }

  // The fill colour of the glyphs.
  void setTextColor(const Color4B& color) { textColor_ = color; }
  const Color4B& getTextColor() const { return textColor_; }

  void setFontFile(const std::string& fontFile);
  // The font file actually in use.
  const std::string& getFontPath() const { return fontPath_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }

  void setDimensions(float width, float height);
  Size getDimensions() const { return dimensions_; }
  void setWidth(float width) { setDimensions(width, dimensions_.height); }
  void setHorizontalAlignment(TextHAlignment alignment);
  void setVerticalAlignment(TextVAlignment alignment);
  void setAlignment(TextHAlignment h, TextVAlignment v);
  TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
  TextVAlignment getVerticalAlignment() const { return vAlignment_; }

  // The lines the text was broken into at the last layout.
  const std::vector<std::string>& getLines() const { return lines_; }
  // Where the font falls back to when content lacks one.
  static const char* systemFontPath();

  void draw(Renderer& renderer, const glm::mat3& nodeToWorld) override;

 protected:
  Label();
  void relayout();

  std::string text_;
  std::string fontFile_;
  std::string fontPath_;
  float fontSize_ = 12;
  Size dimensions_;
  TextHAlignment hAlignment_ = TextHAlignment::LEFT;
  TextVAlignment vAlignment_ = TextVAlignment::TOP;
  Color4B textColor_{255, 255, 255, 255};
  std::vector<std::string> lines_;
  bool initialised_ = false;
  float rasterScale_ = 1;  // pixels per design unit of the current picture
};

}  // namespace rt
