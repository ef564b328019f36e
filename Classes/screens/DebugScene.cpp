/*
 * Puts up a menu whose items each swap the running scene for another screen. The scene's init
 * makes the menu layer, which gathers pairs of a name and a callback, turns them into text items
 * and centres the column in the window. Choosing an item runs its callback, which makes the new
 * screen only then.
 */
#include "screens/DebugScene.h"

#include <vector>

#include "Layer/LegendListLayer.h"
#include "runtime/core/Director.h"
#include "runtime/render/LayerColor.h"
#include "runtime/widgets/Menu.h"
#include "runtime/widgets/MenuItem.h"
#include "screens/OptionScene.h"
#include "screens/Screens.h"
#include "screens/TitleScene.h"

DebugScene* DebugScene::create() { return rt::createAutoreleased<DebugScene>(); }

void DebugScene::createScene(rt::Ref*) {
  if (DebugScene* scene = create()) rt::Director::getInstance()->replaceScene(scene);
}

bool DebugScene::init() {
  if (!BaseScene::init(&DebugScene::onUpdate)) return false;
  DebugMenuLayer* menu = DebugMenuLayer::create();
  if (!menu) return false;
  addChild(menu);
  return true;
}

DebugMenuLayer* DebugMenuLayer::create() { return rt::createAutoreleased<DebugMenuLayer>(); }

namespace {

// The new screen replaces the running one at once; a screen that could not be made leaves the
// menu where it is.
void jumpTo(BaseScene* scene) {
  if (scene) rt::Director::getInstance()->replaceScene(scene);
}

// The title with the list of lifetime Meijin attached and shown over its menu.
void showLegend(rt::Ref*) {
  TitleScene* title = TitleScene::create();
  if (!title) return;
  // When the legend list cannot be made, the title is still shown, just without it.
  if (LegendListLayer* legend = LegendListLayer::create("legend.json", "%d期")) {
    title->attachLegend(legend);
    title->touchLegend();
  }
  jumpTo(title);
}

}  // namespace

bool DebugMenuLayer::init() {
  if (!rt::Layer::init()) return false;
  addChild(rt::LayerColor::create(rt::Color4B(0, 0, 255, 255)));

  struct Entry {
    const char* name;
    rt::MenuItem::Callback jump;
  };
  std::vector<Entry> entries{{"TitleScene", &TitleScene::createScene}, {"LegendList", &showLegend}};
  // The callback calls createMap without a test of its own, so the entry is listed only when the
  // factory is set.
  if (Screens::createMap)
    entries.push_back({"MapScene", [](rt::Ref*) { jumpTo(Screens::createMap()); }});
  // GameScene::init takes -1 as the free game of the stored battle type, not as a stage.
  if (Screens::createMatch)
    entries.push_back({"GameScene", [](rt::Ref*) { jumpTo(Screens::createMatch(-1)); }});
  entries.push_back({"OptionScene", &OptionScene::createScene});

  std::vector<rt::MenuItem*> items;
  for (const Entry& entry : entries) {
    rt::MenuItemLabel* item = rt::MenuItemLabel::create(entry.name, kFontSize, entry.jump);
    // One item that cannot be made fails the whole layer, and DebugScene::init gives up in turn.
    if (!item) return false;
    items.push_back(item);
  }
  rt::Menu* menu = rt::Menu::create(items);
  if (!menu) return false;
  menu->alignItemsVertically();
  const rt::Size window = rt::Director::getInstance()->getWinSize();
  menu->setPosition(window.width / 2, window.height / 2);
  addChild(menu, 1);
  return true;
}
