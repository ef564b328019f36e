// The UI kit's costs on the software renderer of a hidden window: a plain label, the same
// label with its outline (one render texture, 24 draws of the text), and a whole OK dialog laid
// out round its message. Outlines are rebuilt only when a text changes, never per frame; these
// figures say what one rebuild costs against a label.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "runtime/core/Director.h"
#include "runtime/core/Ref.h"
#include "runtime/files/FileUtils.h"
#include "runtime/render/Label.h"
#include "ui/Text.h"
#include "ui/UIDialog.h"

namespace {

// One hidden window for every benchmark of this file.
bool openWindow() {
  static bool open = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    rt::FileUtils::getInstance()->setSearchPaths({"sound", "syougi", "ui"});
    rt::Director::WindowOptions window;
    window.width = 640;
    window.height = 1136;
    window.hidden = true;
    return rt::Director::getInstance()->openWindow(window);
  }();
  return open;
}

void BM_Label(benchmark::State& state) {
  if (!openWindow()) return state.SkipWithError("no window");
  for (auto _ : state) {
    rt::Label* label = rt::Label::createWithTTF("投了しますか？", Text::kFont, 30);
    benchmark::DoNotOptimize(label);
    rt::AutoreleasePool::current().clear();
  }
}
BENCHMARK(BM_Label);

void BM_OutlinedText(benchmark::State& state) {
  if (!openWindow()) return state.SkipWithError("no window");
  for (auto _ : state) {
    Text* text = Text::create("投了しますか？", 30, 4);
    benchmark::DoNotOptimize(text);
    rt::AutoreleasePool::current().clear();
  }
}
BENCHMARK(BM_OutlinedText);

void BM_OkDialog(benchmark::State& state) {
  if (!openWindow()) return state.SkipWithError("no window");
  const rt::Rect insets(10, 10, 44, 44);
  for (auto _ : state) {
    UIDialog* dialog = UIDialog::create("dialog.png", insets);
    dialog->createOkDialog("あなたの勝ちです", 30, "button_green.png", insets);
    benchmark::DoNotOptimize(dialog);
    rt::AutoreleasePool::current().clear();
  }
}
BENCHMARK(BM_OkDialog);

}  // namespace
