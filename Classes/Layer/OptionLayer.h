#pragma once
// OptionLayer: the options screen's layer, made by the scene file "option2" through its loader.
// The file names the two switches ("menu_item_bgm", "menu_item_effect") and the three actions
// ("touchButtonBgm", "touchButtonEffect", "touchButtonBack"); the layer shows each stored switch
// as "checkbox.png" (on) or "checkbox_no.png" (off) and flips it on a tap, volume included.
#include <string>

#include "runtime/core/Layer.h"
#include "runtime/scenefile/NodeLoader.h"
#include "runtime/scenefile/SceneFileHooks.h"
#include "runtime/widgets/MenuItem.h"

class OptionLayer : public rt::Layer,
                    public rt::SceneFileSelectorResolver,
                    public rt::SceneFileMemberAssigner {
 public:
  static OptionLayer* create();
  ~OptionLayer() override;

  // Both switches show the stored state. A switch the file did not bind is skipped.
  void update_toggle();
  void touchButtonBgm(rt::Ref* sender);
  void touchButtonEffect(rt::Ref* sender);
  void touchButtonBack(rt::Ref* sender);

  // Binds the two switch names, and only to image menu items; every name counts as handled.
  bool onAssignMember(rt::Ref* target, const std::string& memberName, rt::Node* node) override;
  rt::MenuItem::Callback onResolveMenuSelector(rt::Ref* target,
                                               const std::string& selectorName) override;

  rt::MenuItemImage* m_pBgmItem = nullptr;
  rt::MenuItemImage* m_pEffectItem = nullptr;

 private:
  // Flips the stored switch `key`, saves, sets the volume by `setVolume` and shows the new
  // state on `item`.
  void toggle(const char* key, void (*setVolume)(float), rt::MenuItemImage* item);
  static void showSwitch(rt::MenuItemImage* item, int value);
};

class OptionLayerLoader : public rt::LayerLoader {
 public:
  static OptionLayerLoader* loader();
  rt::Node* createNode(rt::Node* parent, rt::SceneFileReader* reader) override;
};
