// The game window. With a display it opens a resizable window (F11 or Alt+Enter toggles full
// screen); `--frames N --screenshot FILE` runs N frames of 1/60 s, writes the last one as PNG and
// quits, with or without a display. `--debug` starts at the debug menu instead of the title.
//
// Here the desktop plays the phone's Java side: it opens the window, then calls the native
// initialisation with the window's size, which launches the game.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>

#include <SDL_image.h>

#include "base/Log.h"
#include "platform/JavaCalls.h"
#include "platform/NativeEntry.h"
#include "progression/SaveParam.h"
#include "progression/StageInfo.h"
#include "runtime/core/Director.h"
#include "runtime/files/FileUtils.h"
#include "runtime/java/DesktopJavaSide.h"
#include "runtime/store/UserDefaults.h"

namespace {

struct Options {
  int frames = -1;  // < 0: run until the window closes
  std::string screenshot;
  bool fullscreen = false;
  bool stats = false;
  bool debug = false;
  int width = 0, height = 0;  // 0: fit the desktop
  std::string dataDir;        // empty: the user's data directory
  int battleType = 0;         // 1-4: start a free game of that type at once
  int level = -1;             // 0-4: the computer's level in it
  int stage = -1;             // 0-20: start a game of this stage of the track at once
  bool help = false;
};

void usage(FILE* out) {
  std::fprintf(
      out,
      "usage: syougi [--frames N] [--screenshot FILE.png] [--window WxH] [--fullscreen] [--stats]\n"
      "              [--data-dir DIR] [--debug] [--battle-type N [--level L] | --stage N]\n"
      "              [--help]\n"
      "  --frames N          run N frames of 1/60 s and quit\n"
      "  --screenshot FILE   after the frames, write the last frame as PNG\n"
      "  --window WxH        open the window at this size (the design is letterboxed)\n"
      "  --fullscreen        start full screen (F11 or Alt+Enter toggles)\n"
      "  --stats             frame statistics in the title bar\n"
      "  --data-dir DIR      keep the settings and progress in DIR instead of the user's own\n"
      "  --debug             start at the debug menu, which reaches every screen\n"
      "  --battle-type N     start a free game at once: 1 and 2 two people (the upper or the\n"
      "                      lower side has the stones), 3 and 4 the same with the computer\n"
      "                      on the upper side\n"
      "  --level L           the computer's level 0-4 (default: the one stored, else 2)\n"
      "  --stage N           start a game of stage N of the track at once (0 practice, 1 10th\n"
      "                      kyu ... 20 Meijin), against the computer; it returns to the map\n");
}

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      if (!end || *end || n < 0 || n > 10000000) return false;
      options.frames = static_cast<int>(n);
    } else if (arg == "--screenshot" && i + 1 < argc) {
      options.screenshot = argv[++i];
    } else if (arg == "--window" && i + 1 < argc) {
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(argv[++i], "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 16384 ||
          h > 16384) {
        return false;
      }
      options.width = w;
      options.height = h;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (arg == "--debug") {
      options.debug = true;
    } else if ((arg == "--battle-type" || arg == "--level") && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      const bool battle = arg == "--battle-type";
      if (!end || *end || end == argv[i] || n < (battle ? 1 : 0) || n > 4) return false;
      (battle ? options.battleType : options.level) = static_cast<int>(n);
    } else if (arg == "--stage" && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      if (!end || *end || end == argv[i] || n < 0 || n >= StageInfo::getStageNum()) return false;
      options.stage = static_cast<int>(n);
    } else if (arg == "--data-dir" && i + 1 < argc && argv[i + 1][0] != '\0') {
      options.dataDir = argv[++i];
    } else {
      return false;
    }
  }
  if (options.level >= 0 && options.battleType == 0) return false;  // a level needs a game
  if (options.stage >= 0 && (options.battleType > 0 || options.debug)) return false;  // one start
  if (!options.screenshot.empty() && options.frames < 0) options.frames = 1;
  return true;
}

// The window's icon: the game's own picture from the content, when there is one.
void setWindowIcon(SDL_Window* window) {
  const std::string path = rt::FileUtils::getInstance()->fullPathForFilename("syougi.png");
  SDL_Surface* icon = path.empty() ? nullptr : IMG_Load(path.c_str());
  if (!icon) {
    LogLine("syougi: no window icon (syougi.png)");
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// Brings up video: the display when there is one, else SDL's offscreen or dummy drivers so
// headless runs still draw.
bool initVideo(bool headless) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
  if (!headless || std::getenv("SDL_VIDEODRIVER")) {
    LogLine("syougi: cannot start video: %s", SDL_GetError());
    return false;
  }
  for (const char* driver : {"offscreen", "dummy"}) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
  }
  LogLine("syougi: cannot start video: %s", SDL_GetError());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    usage(stderr);
    return 2;
  }
  if (options.help) {
    usage(stdout);
    return 0;
  }
  const bool headless = options.frames >= 0;
  if (!options.dataDir.empty()) {
    // Before anything opens the store: a run with its own folder never touches the player's.
    rt::UserDefaults::setDirectory(options.dataDir);
    rt::UserDefaults* store = rt::UserDefaults::getInstance();
    if (!store->persistent()) {
      std::fprintf(stderr, "syougi: cannot keep settings in %s\n", options.dataDir.c_str());
      return 2;
    }
    LogLine("syougi: settings in %s", store->filePath().c_str());
  }
  if (!initVideo(headless)) return 1;

  rt::Director* director = rt::Director::getInstance();
  rt::Director::WindowOptions window;
  window.fullscreen = options.fullscreen;
  // Without a display nothing limits the size: draw the design area pixel for pixel.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    window.width = 640;
    window.height = 1136;
  }
  if (options.width > 0) {
    window.width = options.width;
    window.height = options.height;
  }
  if (!director->openWindow(window)) {
    SDL_Quit();
    return 1;
  }
  setWindowIcon(director->getWindow());
  // Adverts, leaderboard and name checks: the desktop's stand-ins for the phone's Java side,
  // which answers a name check as the phone's message box does, through the exported entry.
  rt::DesktopJavaSide::install();
  rt::DesktopJavaSide::setResultSink([](int result) {
    Java_com_quillmoor_Tarvelle_Tarvelle_onMessageBoxResult(rt::JavaBridge::getEnv(), nullptr,
                                                            result);
  });
  JNI_OnLoad(nullptr, nullptr);

  int width = 0, height = 0;
  SDL_GetWindowSize(director->getWindow(), &width, &height);
  AppDelegate::StartScreen start =
      options.debug ? AppDelegate::StartScreen::Debug : AppDelegate::StartScreen::Title;
  if (options.battleType > 0) {
    // Stored as the title's items store them, so the match reads what a player would choose.
    SaveParam* save = SaveParam::getInstance();
    save->set("battle_type", options.battleType);
    if (options.level >= 0) save->set("com_level", options.level);
    save->save();
    start = AppDelegate::StartScreen::Match;
  }
  if (options.stage >= 0) start = AppDelegate::StartScreen::Stage;
  SetStartScreen(start, options.stage);
  int code = 0;
  if (!nativeInit(width, height)) {
    code = 1;
  } else {
    director->setDisplayStats(options.stats);
    if (!headless) {
      code = director->mainLoop();
    } else {
      for (int i = 0; i < options.frames && !director->isQuitRequested(); ++i)
        director->step(1.f / 60);
      if (!options.screenshot.empty()) {
        if (director->saveScreenshot(options.screenshot)) {
          LogLine("syougi: wrote %s after %d frames", options.screenshot.c_str(), options.frames);
        } else {
          code = 1;
        }
      }
    }
  }
  nativeShutdown();
  director->closeWindow();
  SDL_Quit();
  return code;
}
