// The content the build generates beside the game: every file the screens name exists, the
// pictures fit the layout they are drawn into, the piece sheet and its frame list agree, and
// the sounds are real mp3 files at 44.1 kHz stereo that the mixer decodes.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/render/PropertyList.h"

namespace fs = std::filesystem;

namespace {

// The directory is fixed at compile time through SYOUGI_BINARY_DIR, so the tests do not depend on
// the working directory they are started from.
const fs::path kContent = fs::path(SYOUGI_BINARY_DIR) / "content";

const char* const kPictures[] = {
    "ban3.png",
    "koma.png",
    "white_stone.png",
    "cursor.png",
    "button_end.png",
    "ui/dialog.png",
    "ui/button_green.png",
    "ui/button_gold.png",
    "dialog.png",
    "button_green.png",
    "edit_box.png",
    "str_resttime.png",
    "str_restte.png",
    "title.png",
    "title_btn1.png",
    "title_btn2.png",
    "title_btn3.png",
    "title_btn4.png",
    "title_btn5.png",
    "bg.png",
    "16px.png",
    "bg_line.png",
    "button0.png",
    "button1.png",
    "map_btn_title.png",
    "map_btn_ranking.png",
    "map_btn_option.png",
    "life.png",
    "life_empty.png",
    "checkbox.png",
    "checkbox_no.png",
    "wood.png",
    "wood_sprite.png",
    "btn_close.png",
    "btn_close_select.png",
};
// The syougi_ prefix matters: the decoding test picks out the background tunes by it and demands
// more than 10 seconds of them.
const char* const kSounds[] = {
    "sound/syougi_game.mp3", "sound/syougi_map.mp3", "sound/syougi_title.mp3",
    "sound/dialog_open.mp3", "sound/btn_select.mp3", "sound/koma.mp3",
    "sound/telop_win.mp3",   "sound/telop_lose.mp3", "sound/telop_start.mp3",
    "sound/telop_oute.mp3",
};

// Every piece code a square or hand can show, both players: kinds, promotions and stones.
std::vector<int> pieceCodes() {
  // A code is owner | promotion | kind: bit 0x20 for the upper player, bit 0x10 for a promoted
  // face, the low four bits for the kind. Kinds 5, 8 and 9 get no promoted code, which gives 9 + 6
  // = 15 codes for an owner and 30 in all. Owner 0x00 comes first, and the sheet test relies on
  // that: a lower frame has been checked by the time its upper twin is compared with it.
  std::vector<int> codes;
  for (int owner : {0x00, 0x20}) {
    for (int kind = 1; kind <= 9; ++kind) codes.push_back(owner | kind);
    for (int kind : {1, 2, 3, 4, 6, 7}) codes.push_back(owner | 0x10 | kind);
  }
  return codes;
}

// Owns one decoded picture. s stays null when the file cannot be loaded, so a test checks s before
// it reads a size or a pixel; at() expects a loaded picture and a point inside it.
struct Picture {
  SDL_Surface* s = nullptr;
  explicit Picture(const fs::path& p) {
    if (SDL_Surface* raw = IMG_Load(p.c_str())) {
      // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, which is what
      // at() reads. The conversion makes a new surface, so the raw one is freed here.
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  // SDL_FreeSurface accepts null, so a picture that failed to load needs no special case.
  ~Picture() { SDL_FreeSurface(s); }
  SDL_Color at(int x, int y) const {
    // pitch is the length of a row in bytes and may include padding, so rows are stepped by it and
    // not by w * 4.
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

// A file that cannot be opened gives an empty string, which the callers then report as a failed
// parse or a missing frame header.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GeneratedContent, EveryNamedFileExistsAndPicturesLoad) {
  // EXPECT and not ASSERT, so that one run reports all the missing files together.
  for (const char* name : kPictures) {
    Picture pic(kContent / name);
    EXPECT_NE(pic.s, nullptr) << name << ": " << IMG_GetError();
  }
  for (const char* name : kSounds) EXPECT_TRUE(fs::is_regular_file(kContent / name)) << name;
  EXPECT_TRUE(fs::is_regular_file(kContent / "koma.plist"));
}

TEST(GeneratedContent, PicturesFitTheirLayout) {
  struct Case {
    const char* name;
    int w, h;
  } cases[] = {
      {"ban3.png", 640, 1136},       {"title.png", 640, 1136},   // full-screen, drawn at the origin
      {"dialog.png", 64, 64},        {"ui/dialog.png", 64, 64},  // nine-slice, insets 10,10,44,44
      {"button_green.png", 64, 64},  {"ui/button_green.png", 64, 64},
      {"cursor.png", 66, 75},         // one board square
      {"white_stone.png", 120, 120},  // shown at half scale in a square
  };
  for (const auto& c : cases) {
    Picture pic(kContent / c.name);
    ASSERT_NE(pic.s, nullptr) << c.name;
    EXPECT_EQ(pic.s->w, c.w) << c.name;
    EXPECT_EQ(pic.s->h, c.h) << c.name;
  }
}

// Names are typed in white into the edit box: its middle must be dark enough to read them on.
TEST(GeneratedContent, TheEditBoxIsDarkBehindItsWhiteText) {
  Picture pic(kContent / "edit_box.png");
  ASSERT_NE(pic.s, nullptr);
  SDL_Color middle = pic.at(pic.s->w / 2, pic.s->h / 2);
  // These are the Rec. 709 weights. They add up to 1, so the result stays on the 0 to 255 scale: a
  // plain grey of 90 gives 90 and passes.
  double luminance = 0.2126 * middle.r + 0.7152 * middle.g + 0.0722 * middle.b;
  EXPECT_LT(luminance, 100) << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
  EXPECT_EQ(middle.a, 255);
}

TEST(GeneratedContent, BoardGridLinesUpWithTheSquares) {
  Picture board(kContent / "ban3.png");
  ASSERT_NE(board.s, nullptr);
  // Design y counts up from the bottom of the 1136 high picture while pixel rows count down from
  // the top, so design y 917 is read at row 1136 - 917 = 219.
  auto brightness = [&](int x, int designY) {
    SDL_Color c = board.at(x, 1136 - designY);
    return (c.r + c.g + c.b) / 3;
  };
  // Square centres (design x 56 + 66 c, y 917 - 75 r) are light wood; the lines between
  // them (x 23 + 66 c, y 955 - 75 r) are ink.
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r) {
      // The last square, c = 8 and r = 8, has its centre at 584, 317. A line lies half a square
      // from a centre: 56 - 33 = 23 across and 917 + 38 = 955 up. The gap between the limits 90
      // and 140 keeps a middling tone from passing as either wood or ink.
      EXPECT_GT(brightness(56 + 66 * c, 917 - 75 * r), 140) << c << "," << r;
      EXPECT_LT(brightness(23 + 66 * c, 917 - 75 * r), 90) << c << "," << r;
      EXPECT_LT(brightness(56 + 66 * c, 955 - 75 * r), 90) << c << "," << r;
    }
}

TEST(GeneratedContent, PieceSheetHasAFramePerCodeAndUpperPiecesAreTurned) {
  std::string text = readFile(kContent / "koma.plist");
  rt::PlistValue list;
  std::string why;
  ASSERT_TRUE(rt::PropertyList::parse(text.data(), text.size(), list, &why)) << why;
  const rt::PlistValue* frames = list.find("frames");
  ASSERT_NE(frames, nullptr);
  Picture sheet(kContent / "koma.png");
  ASSERT_NE(sheet.s, nullptr);

  struct Rect {
    int x, y, w, h;
  };
  // Frame names carry the code in decimal, so 0x28 is looked up as koma40.png. A missing or
  // unreadable frame comes back with x = -1, which the caller tests before it touches pixels.
  auto frameOf = [&](int code) -> Rect {
    const rt::PlistValue* f = frames->find("koma" + std::to_string(code) + ".png");
    float x = -1, y = -1, w = 0, h = 0;
    if (!f || !f->find("frame") || !rt::parsePlistRect(f->find("frame")->text, x, y, w, h))
      return {-1, -1, 0, 0};
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
  };
  auto redInk = [&](const Rect& r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        SDL_Color c = sheet.at(x, y);
        // The comparison adds 1 for a nearly opaque, clearly red pixel and 0 otherwise; the alpha
        // limit keeps soft edges out of the count.
        n += c.a > 200 && c.r > 150 && c.g < 80 && c.b < 80;
      }
    return n;
  };

  for (int code : pieceCodes()) {
    Rect r = frameOf(code);
    // Stops the test here, because the pixel loops below would otherwise read outside the sheet.
    ASSERT_GE(r.x, 0) << "no frame koma" << code << ".png";
    EXPECT_LE(r.x + r.w, sheet.s->w) << code;
    EXPECT_LE(r.y + r.h, sheet.s->h) << code;
    // The upper limits are one board square, 66 x 75; the lower one catches a frame that is far
    // too narrow.
    EXPECT_GE(r.w, 50) << code;
    EXPECT_LE(r.w, 66) << code;
    EXPECT_LE(r.h, 75) << code;
    if ((code & 0x0F) != 9) {
      bool promoted = (code & 0x10) != 0;
      // Works both ways: a promoted face needs more than 30 red pixels, and an unpromoted one may
      // not have more than 30. Kind 9 is left out of this rule.
      EXPECT_EQ(redInk(r) > 30, promoted) << "promoted faces are red, others black: " << code;
    }
    // The upper king alone has its own kanji (王 against the lower 玉).
    if ((code & 0x20) && code != 0x28) {
      // Clearing the owner bit gives the twin: 0x31 (koma49) is compared with 0x11 (koma17).
      Rect lower = frameOf(code & ~0x20);
      ASSERT_EQ(lower.w, r.w);
      int differing = 0;
      for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
          // Turning by 180 degrees mirrors both axes, so the upper pixel 0, 0 is matched with the
          // lower pixel w - 1, h - 1.
          SDL_Color a = sheet.at(r.x + x, r.y + y);
          SDL_Color b = sheet.at(lower.x + r.w - 1 - x, lower.y + r.h - 1 - y);
          differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
        }
      EXPECT_EQ(differing, 0) << "upper piece " << code << " is the lower one turned 180 degrees";
    }
  }
  // The two kings differ only in their kanji, so the sheet really holds drawn faces.
  Rect lowerKing = frameOf(8), upperKing = frameOf(0x28);
  // The upper king is turned back while it is compared, so the turn itself does not count as a
  // difference. More than 50 pixels must differ in red.
  int differing = 0;
  for (int y = 0; y < lowerKing.h; ++y)
    for (int x = 0; x < lowerKing.w; ++x) {
      SDL_Color a = sheet.at(lowerKing.x + x, lowerKing.y + y);
      SDL_Color b = sheet.at(upperKing.x + lowerKing.w - 1 - x, upperKing.y + lowerKing.h - 1 - y);
      differing += (a.r != b.r);
    }
  EXPECT_GT(differing, 50);
}

// The first MPEG audio frame header after an optional ID3v2 tag.
struct FrameHeader {
  bool found = false;
  int version = 0;  // 3 = MPEG-1
  int layer = 0;    // 1 = Layer III
  int rateIndex = -1;
  int channelMode = -1;  // 3 = mono
};

FrameHeader firstFrame(const std::string& bytes) {
  size_t at = 0;
  // An ID3v2 tag has a 10 byte header whose last four bytes hold the size of the rest, 7 bits in
  // each. Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the search starts at 267.
  if (bytes.size() >= 10 && bytes.compare(0, 3, "ID3") == 0) {
    auto b = [&](size_t i) {
      return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) & 0x7F;
    };
    at = 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
  }
  FrameHeader h;
  // The bound keeps four header bytes readable at each position; with fewer left, or an empty
  // file, found stays false.
  for (; at + 4 <= bytes.size(); ++at) {
    auto u = [&](size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    // A frame starts with eleven set bits. For a second byte of 0xFB the test holds, and the
    // shifts below give version 3 and layer 1.
    if (u(0) != 0xFF || (u(1) & 0xE0) != 0xE0) continue;
    h.found = true;
    h.version = (u(1) >> 3) & 3;
    h.layer = (u(1) >> 1) & 3;
    h.rateIndex = (u(2) >> 2) & 3;
    h.channelMode = (u(3) >> 6) & 3;
    break;
  }
  return h;
}

TEST(GeneratedContent, SoundsAreStereoMp3At44kHzAndDecode) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  // The mixer must be open before a sound is loaded, since Mix_LoadWAV converts the samples to the
  // format of the open device.
  ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  for (const char* name : kSounds) {
    std::string bytes = readFile(kContent / name);
    FrameHeader h = firstFrame(bytes);
    ASSERT_TRUE(h.found) << name;
    EXPECT_EQ(h.version, 3) << name << " is MPEG-1";
    EXPECT_EQ(h.layer, 1) << name << " is Layer III";
    EXPECT_EQ(h.rateIndex, 0) << name << " is 44.1 kHz";
    EXPECT_NE(h.channelMode, 3) << name << " is stereo";

    std::string path = (kContent / name).string();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
    // alen counts bytes: 44100 samples a second, 2 channels, 2 bytes a sample. A chunk of
    // 1,764,000 bytes is therefore 10 seconds.
    double seconds = chunk->alen / (44100.0 * 2 * 2);
    EXPECT_GT(seconds, 0.08) << name;
    bool tune = std::string(name).find("syougi_") != std::string::npos;
    if (tune) {
      EXPECT_GT(seconds, 10.0) << name << " loops as background music";
    }
    // Chunks are freed while the mixer is still open, and the mixer is closed before the audio
    // subsystem under it.
    Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(GeneratedContent, GameFontHasTheKanjiOfTheScreens) {
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFont((kContent / "rounded-mplus-1c-bold.ttf").c_str(), 24);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  // Coverage does not depend on the size the font is opened at. A missing character is reported by
  // its code point as a decimal number.
  for (Uint32 ch : {U'龍', U'玉', U'王', U'杏', U'番', U'退', U'碁', U'と'})
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, ch)) << ch;
  TTF_CloseFont(font);
  TTF_Quit();
}

}  // namespace
