#include "runtime/render/Label.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <SDL_ttf.h>

#include "base/Log.h"
#include "runtime/files/FileUtils.h"
#include "runtime/render/Renderer.h"

namespace rt {

namespace {

constexpr const char* kGameFont = "rounded-mplus-1c-bold.ttf";
constexpr const char* kSystemFont = "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf";
// Bounds that keep a hostile string or size from asking for a giant texture.
constexpr int kMaxPointSize = 512;
constexpr size_t kMaxTextBytes = 16 * 1024;
constexpr int kMaxPicture = 4096;

// Open fonts by (file, pixel size). Fonts stay open for the life of the process: labels are
// rebuilt often and opening a CJK font costs milliseconds.
// The pixel size each open font was opened at.
std::map<TTF_Font*, int>& fontSizes() {
  static auto& sizes = *new std::map<TTF_Font*, int>();
  return sizes;
}

TTF_Font* openFont(const std::string& path, int size) {
  // Never destroyed, so the fonts stay reachable until the process ends.
  static auto& fonts = *new std::map<std::pair<std::string, int>, TTF_Font*>();
  auto key = std::make_pair(path, size);
  auto found = fonts.find(key);
  if (found != fonts.end()) return found->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    LogLine("label: cannot start the font library: %s", TTF_GetError());
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (font) fonts[key] = font;
  if (font) fontSizes()[font] = size;
  return font;
}

// A font for the characters the game's font lacks (it has no arrows, for one: the name entry's
// "[ランキング→設定]"), at the same size; null when the system has none.
TTF_Font* glyphFallback(TTF_Font* font) {
  static const char* const kFallbacks[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };
  auto size = fontSizes().find(font);
  if (size == fontSizes().end()) return nullptr;
  for (const char* path : kFallbacks) {
    if (TTF_Font* fallback = openFont(path, size->second))
      return fallback == font ? nullptr : fallback;
  }
  return nullptr;
}

// The code point at `text[i]` and the length of its sequence (a stray byte reads as itself).
uint32_t codePointAt(const std::string& text, size_t i, size_t* length) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra > 0 && i + extra >= text.size()) extra = 0;  // cut short: the byte alone
  uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  *length = static_cast<size_t>(extra + 1);
  return cp;
}

// A line cut where the font changes: runs of characters the font has, and runs of those only
// the fallback has. One run in the font itself when nothing is missing.
struct Run {
  std::string text;
  TTF_Font* font;
};
std::vector<Run> runsOf(TTF_Font* font, const std::string& text) {
  std::vector<Run> runs;
  TTF_Font* fallback = nullptr;
  bool looked = false;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    const uint32_t cp = codePointAt(text, i, &n);
    TTF_Font* use = font;
    if (cp >= 0x80 && !TTF_GlyphIsProvided32(font, cp)) {
      if (!looked) fallback = glyphFallback(font), looked = true;
      if (fallback && TTF_GlyphIsProvided32(fallback, cp)) use = fallback;
    }
    if (runs.empty() || runs.back().font != use) runs.push_back({std::string(), use});
    runs.back().text.append(text, i, n);
    i += n;
  }
  return runs;
}

// The line drawn white on transparent, with the fallback's characters on the font's baseline.
SDL_Surface* renderLine(TTF_Font* font, const std::string& text) {
  const std::vector<Run> runs = runsOf(font, text);
  if (runs.size() == 1 && runs.front().font == font)
    return TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  std::vector<SDL_Surface*> parts;
  int width = 0, height = TTF_FontHeight(font);
  for (const Run& run : runs) {
    SDL_Surface* part =
        TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    parts.push_back(part);
    if (!part) continue;
    width += part->w;
    height = std::max(height, part->h);
  }
  SDL_Surface* line =
      width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)
                : nullptr;
  if (line) SDL_FillRect(line, nullptr, SDL_MapRGBA(line->format, 255, 255, 255, 0));
  int x = 0;
  for (size_t k = 0; k < parts.size(); ++k) {
    SDL_Surface* part = parts[k];
    if (!part) continue;
    if (line) {
      SDL_Rect place{x, std::max(0, TTF_FontAscent(font) - TTF_FontAscent(runs[k].font)), part->w,
                     part->h};
      SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(part, nullptr, line, &place);
    }
    x += part->w;
    SDL_FreeSurface(part);
  }
  return line;
}

// The file to use for `fontFile`, or "" when neither it nor a fallback can be opened. Looked
// up anew each time (a few file checks): the content folder may have changed since, and an
// earlier answer could name a font that is no longer there or miss the game's own.
std::string resolveFont(const std::string& fontFile, int size) {
  std::vector<std::string> candidates;
  if (!fontFile.empty()) candidates.push_back(FileUtils::getInstance()->findFile(fontFile));
  candidates.push_back(FileUtils::getInstance()->findFile(kGameFont));
  candidates.push_back(kSystemFont);
  std::string chosen;
  for (const std::string& path : candidates) {
    if (!path.empty() && openFont(path, size)) {
      chosen = path;
      break;
    }
  }
  // One log line per name and outcome, not one per label.
  static std::map<std::string, std::string> reported;
  auto last = reported.find(fontFile);
  if (last != reported.end() && last->second == chosen) return chosen;
  reported[fontFile] = chosen;
  if (chosen.empty())
    LogLine("label: no font for \"%s\" and no fallback font", fontFile.c_str());
  else if (chosen != candidates.front())
    LogLine("label: font \"%s\" is no font file here; using \"%s\"", fontFile.c_str(),
            chosen.c_str());
  return chosen;
}

// Length of the UTF-8 sequence starting with `lead` (1 for stray bytes, so bad input
// still advances).
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool opensNoLine(const std::string& text, size_t at, size_t length) {
  static const char* const kClosing[] = {"、", "。", "，", "．", "・", "：", "；", "？", "！",
                                         "）", "」", "』", "】", "〕", "〉", "》", "ー", "…",
                                         ",",  ".",  ")",  "!",  "?",  ":",  ";"};
  for (const char* closing : kClosing)
    if (text.compare(at, length, closing) == 0) return true;
  return false;
}

size_t lastCharacterStart(const std::string& text) {
  size_t at = text.size();
  while (at > 0) {
    --at;
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) break;
  }
  return at;
}

int widthOf(TTF_Font* font, const std::string& text) {
  int total = 0;
  for (const Run& run : runsOf(font, text)) {
    int w = 0, h = 0;
    if (!run.text.empty() && TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0) total += w;
  }
  return total;
}

// Greedy line breaking: fill each line up to `width`, going back to the last space when the
// line has one, otherwise breaking between characters.
std::vector<std::string> breakLines(TTF_Font* font, const std::string& text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string paragraph =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    if (width <= 0) {
      lines.push_back(paragraph);
    } else {
      std::string line;
      size_t lastSpace = std::string::npos;
      for (size_t i = 0; i < paragraph.size();) {
        size_t n = std::min(sequenceLength((unsigned char)paragraph[i]), paragraph.size() - i);
        std::string candidate = line + paragraph.substr(i, n);
        if (!line.empty() && widthOf(font, candidate) > width) {
          if (lastSpace != std::string::npos && paragraph[i] != ' ') {
            lines.push_back(line.substr(0, lastSpace));
            line = line.substr(lastSpace + 1);
          } else {
            // Japanese lines may not begin with closing punctuation (。、」 and
            // the like): the character before it goes down with it.
            size_t keep = line.size();
            if (opensNoLine(paragraph, i, n)) {
              size_t last = lastCharacterStart(line);
              if (last > 0) keep = last;
            }
            lines.push_back(line.substr(0, keep));
            line = line.substr(keep);
          }
          lastSpace = std::string::npos;
          if (paragraph[i] == ' ') {  // a break eats the space it happens at
            i += n;
            continue;
          }
          continue;
        }
        if (paragraph[i] == ' ') lastSpace = line.size();
        line = candidate;
        i += n;
      }
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

const char* Label::systemFontPath() { return kSystemFont; }

Label::Label() = default;

Label* Label::create() { return createWithTTF("", kGameFont, 12); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
  auto* label = new Label();
  if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment,
                        TextVAlignment vAlignment) {
  if (!Sprite::init()) return false;
  text_ = text.size() > kMaxTextBytes ? text.substr(0, kMaxTextBytes) : text;
  fontFile_ = fontFile;
  fontSize_ = fontSize;
  dimensions_ = dimensions;
  hAlignment_ = hAlignment;
  vAlignment_ = vAlignment;
  int points = std::clamp(int(std::lround(fontSize_)), 1, kMaxPointSize);
  fontPath_ = resolveFont(fontFile_, points);
  if (fontPath_.empty()) return false;
  initialised_ = true;
  relayout();
  return true;
}

void Label::setString(const std::string& text) {
  std::string bounded = text.size() > kMaxTextBytes ? text.substr(0, kMaxTextBytes) : text;
  if (bounded == text_) return;
  text_ = std::move(bounded);
  relayout();
}

void Label::setFontFile(const std::string& fontFile) {
  fontFile_ = fontFile;
  int points = std::clamp(int(std::lround(fontSize_)), 1, kMaxPointSize);
  std::string path = resolveFont(fontFile_, points);
  if (!path.empty()) fontPath_ = path;
  relayout();
}

void Label::setFontSize(float size) {
  fontSize_ = size;
  relayout();
}

void Label::setDimensions(float width, float height) {
  dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
  relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
  hAlignment_ = alignment;
  relayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
  vAlignment_ = alignment;
  relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  hAlignment_ = h;
  vAlignment_ = v;
  relayout();
}

void Label::relayout() {
  if (!initialised_) return;
  int points = std::clamp(int(std::lround(fontSize_)), 1, kMaxPointSize);
  TTF_Font* font = openFont(fontPath_, points);
  if (!font) return;

  // Lines are broken and measured at the design size, so a label's size never depends on the
  // window; the glyphs are drawn at the size the window shows them.
  int wrap = dimensions_.width > 0 ? int(dimensions_.width) : 0;
  lines_ = text_.empty() ? std::vector<std::string>() : breakLines(font, text_, wrap);
  const int lineHeight = std::max(TTF_FontLineSkip(font), TTF_FontHeight(font));
  int textWidth = 0;
  for (const std::string& line : lines_) textWidth = std::max(textWidth, widthOf(font, line));
  const int textHeight = int(lines_.size()) * lineHeight;

  int width = wrap > 0 ? wrap : textWidth;
  int height = dimensions_.height > 0 ? int(dimensions_.height) : textHeight;
  if (width > kMaxPicture || height > kMaxPicture) {
    LogLine("label: %d x %d is too large a text picture; cut to %d", width, height, kMaxPicture);
    width = std::min(width, kMaxPicture);
    height = std::min(height, kMaxPicture);
  }
  Renderer* renderer = Renderer::getInstance();
  rasterScale_ = renderer ? renderer->getTextScale() : 1;
  if (text_.empty() || width <= 0 || height <= 0) {
    // Nothing to show, but still a (transparent) texture, so code that outlines or
    // measures any label's texture never meets a null one.
    SDL_Surface* blank = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (blank) {
      SDL_FillRect(blank, nullptr, 0);
      setTexture(Texture::createWithSurface(blank));
      SDL_FreeSurface(blank);
    }
    setTextureRect(Rect(), false, Size(float(std::max(width, 0)), float(std::max(height, 0))));
    if (text_.empty() && wrap <= 0) setContentSize(Size());
    return;
  }

  // The dense picture stays within what a texture may hold.
  float scale = std::min({rasterScale_, float(kMaxPicture * 2) / float(width),
                          float(kMaxPicture * 2) / float(height)});
  TTF_Font* glyphs = font;
  if (scale > 1) {
    int densePoints = int(std::lround(fontSize_ * scale));
    glyphs = densePoints == points ? font : openFont(fontPath_, densePoints);
    if (!glyphs) glyphs = font, scale = 1;
  } else {
    scale = 1;
  }
  const int pixelsWide = int(std::ceil(width * scale)), pixelsHigh = int(std::ceil(height * scale));
  SDL_Surface* canvas =
      SDL_CreateRGBSurfaceWithFormat(0, pixelsWide, pixelsHigh, 32, SDL_PIXELFORMAT_RGBA32);
  if (!canvas) return;
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
  int top = 0;
  if (vAlignment_ == TextVAlignment::CENTER) top = (height - textHeight) / 2;
  if (vAlignment_ == TextVAlignment::BOTTOM) top = height - textHeight;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (top + int(i) * lineHeight >= height) break;
    if (lines_[i].empty()) continue;
    SDL_Surface* rendered = renderLine(glyphs, lines_[i]);
    if (!rendered) continue;
    int x = 0;
    if (hAlignment_ == TextHAlignment::CENTER) x = (pixelsWide - rendered->w) / 2;
    if (hAlignment_ == TextHAlignment::RIGHT) x = pixelsWide - rendered->w;
    int y = int(std::lround((top + int(i) * lineHeight) * scale));
    SDL_Rect place{x, y, rendered->w, rendered->h};
    SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(rendered, nullptr, canvas, &place);
    SDL_FreeSurface(rendered);
  }
  Texture* texture = Texture::createWithSurface(canvas);
  SDL_FreeSurface(canvas);
  if (texture) texture->setDensity(scale);
  setTexture(texture);
  setTextureRect(Rect(0, 0, float(width), float(height)));
}

void Label::draw(Renderer& renderer, const glm::mat3& nodeToWorld) {
  // The window was resized (or went full screen) since the text was drawn.
  if (renderer.getTextScale() != rasterScale_) relayout();
  if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
  const Color3B& c = getDisplayedColor();
  Color4B tint(uint8_t(c.r * textColor_.r / 255), uint8_t(c.g * textColor_.g / 255),
               uint8_t(c.b * textColor_.b / 255),
               uint8_t(getDisplayedOpacity() * textColor_.a / 255));
  renderer.drawTexturedQuad(*texture_, rect_, quadInNodeSpace(), nodeToWorld, tint, blend_,
                            flippedX_, flippedY_, false);
}

}  // namespace rt
