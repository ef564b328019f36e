// syougi-content: writes the game's pictures, sprite-frame list, sounds and font into a
// content folder, then copies the hand-made content files of the source tree over them (so
// real artwork, the tile map, scene files and book records win over generated stand-ins).
//
//   syougi-content --out DIR [--source DIR] [--font FILE] [--stamp FILE]
//
// --font is the font used when the source content has no "rounded-mplus-1c-bold.ttf"; it is
// copied into the output under that name. The stamp is written last, only on success, so the
// build reruns the generator after any failure.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "Art.h"

namespace fs = std::filesystem;

namespace {
const char* const kGameFont = "rounded-mplus-1c-bold.ttf";

// Copies every file below `source` into `out`; the ignored output folder and hidden files stay.
bool copySourceContent(const fs::path& source, const fs::path& out) {
  std::error_code ec;
  if (source.empty() || !fs::is_directory(source, ec)) return true;
  for (auto it = fs::recursive_directory_iterator(source, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    std::string name = p.filename().string();
    if (name.empty() || name[0] == '.' || (it.depth() == 0 && name == "generated")) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    fs::path target = out / fs::relative(p, source);
    fs::create_directories(target.parent_path(), ec);
    fs::copy_file(p, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "content: cannot copy %s: %s\n", p.c_str(), ec.message().c_str());
      return false;
    }
  }
  return !ec;
}

int usage() {
  std::fprintf(stderr,
               "usage: syougi-content --out DIR [--source DIR] [--font FILE] [--stamp FILE]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  fs::path out, source, stamp;
  fs::path fallbackFont = "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf";
  for (int i = 1; i < argc; ++i) {
    auto value = [&](fs::path& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = false;
    if (!std::strcmp(argv[i], "--out"))
      ok = value(out);
    else if (!std::strcmp(argv[i], "--source"))
      ok = value(source);
    else if (!std::strcmp(argv[i], "--font"))
      ok = value(fallbackFont);
    else if (!std::strcmp(argv[i], "--stamp"))
      ok = value(stamp);
    if (!ok) return usage();
  }
  if (out.empty()) return usage();
  auto started = std::chrono::steady_clock::now();

  std::error_code ec;
  fs::path work = out / ".work";
  for (const fs::path& d : {out, out / "ui", out / "sound", work}) fs::create_directories(d, ec);
  if (ec) {
    std::fprintf(stderr, "content: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }

  fs::path font = source / kGameFont;
  if (source.empty() || !fs::is_regular_file(font, ec)) {
    font = fallbackFont;
    fs::copy_file(font, out / kGameFont, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "content: no game font (%s: %s); install fonts-mplus\n", font.c_str(),
                   ec.message().c_str());
      return 1;
    }
  }

  if (TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "content: SDL_ttf / SDL_image: %s\n", SDL_GetError());
    return 1;
  }
  bool ok;
  {
    content::Fonts fonts(font.string());
    const std::string dir = out.string();
    ok = content::makeBoard(fonts, dir) && content::makePieces(fonts, dir) &&
         content::makeDialogs(fonts, dir) && content::makeTitle(fonts, dir) &&
         content::makeMap(fonts, dir) && content::makeScenes(dir) &&
         content::makeSounds(dir, work.string()) && copySourceContent(source, out);
  }
  IMG_Quit();
  TTF_Quit();
  fs::remove_all(work, ec);
  if (!ok) return 1;

  if (!stamp.empty()) std::ofstream(stamp) << "content generated\n";
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("content: written to %s in %.1f s\n", out.c_str(), seconds);
  return 0;
}
