/*
 * Shows two stored on/off options as checkbox pictures and flips them on a tap. The loader creates
 * the layer for the scene file, onAssignMember then binds the two items by name, and
 * onResolveMenuSelector supplies the tap callbacks by name. A tap goes through toggle, which
 * stores the new value, saves it, sets the volume and redraws the checkbox. update_toggle redraws
 * both from the store and affects only items already bound.
 */
#include "Layer/OptionLayer.h"

#include "base/Log.h"
#include "progression/SaveParam.h"
#include "progression/StageInfo.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Director.h"
#include "runtime/render/Sprite.h"
#include "screens/DebugScene.h"
#include "screens/Screens.h"

namespace {

// Plain functions, so that toggle can take either one as a function pointer.
void setMusicVolume(float volume) { rt::Audio::getInstance()->setBackgroundMusicVolume(volume); }
void setEffectsVolume(float volume) { rt::Audio::getInstance()->setEffectsVolume(volume); }

}  // namespace

OptionLayer* OptionLayer::create() { return rt::createAutoreleased<OptionLayer>(); }

OptionLayer::~OptionLayer() {
  // Gives back the reference that onAssignMember retained.
  if (m_pBgmItem) m_pBgmItem->release();
  if (m_pEffectItem) m_pEffectItem->release();
}

void OptionLayer::showSwitch(rt::MenuItemImage* item, int value) {
  if (!item) return;
  // If the picture cannot be made, the item keeps the image it had.
  if (rt::Sprite* picture = rt::Sprite::create(StageInfo::getCheckboxImage(value)))
    item->setNormalImage(picture);
}

void OptionLayer::update_toggle() {
  SaveParam* save = SaveParam::getInstance();
  showSwitch(m_pBgmItem, save->get("option_bgm"));
  showSwitch(m_pEffectItem, save->get("option_effect"));
}

void OptionLayer::toggle(const char* key, void (*setVolume)(float), rt::MenuItemImage* item) {
  SaveParam* save = SaveParam::getInstance();
  const int was = save->get(key);
  // Any stored value other than 0 counts as on: 0 becomes 1, while 1 or 5 becomes 0.
  const int now = was == 0 ? 1 : 0;
  save->set(key, now);
  save->save();
  setVolume(now ? 1.0f : 0.0f);
  // An unbound item is ignored here, but the option and the volume have changed all the same.
  showSwitch(item, now);
}

void OptionLayer::touchButtonBgm(rt::Ref*) { toggle("option_bgm", setMusicVolume, m_pBgmItem); }

void OptionLayer::touchButtonEffect(rt::Ref*) {
  toggle("option_effect", setEffectsVolume, m_pEffectItem);
}

void OptionLayer::touchButtonBack(rt::Ref*) {
  rt::Audio::getInstance()->playEffect("sound/btn_select.mp3");
  // The stage map opens the options; until it exists, the debug menu is where they lead back.
  BaseScene* next = Screens::createMap ? Screens::createMap() : DebugScene::create();
  // With no next scene the options simply stay on screen.
  if (next) rt::Director::getInstance()->replaceScene(next, 0.5f);
}

bool OptionLayer::onAssignMember(rt::Ref* target, const std::string& memberName, rt::Node* node) {
  if (target != this) return true;
  rt::MenuItemImage** slot = memberName == "menu_item_bgm"      ? &m_pBgmItem
                             : memberName == "menu_item_effect" ? &m_pEffectItem
                                                                : nullptr;
  if (!slot) return true;
  auto* item = dynamic_cast<rt::MenuItemImage*>(node);
  if (!item) {
    // A switch must be an image item; anything else stays unbound.
    LogLine("OptionLayer: assertion: %s is no image menu item", memberName.c_str());
    return true;
  }
  // Retaining before releasing matters when the same node is bound twice: the other order could
  // free it in between.
  item->retain();
  if (*slot) (*slot)->release();
  *slot = item;
  return true;
}

rt::MenuItem::Callback OptionLayer::onResolveMenuSelector(rt::Ref* target,
                                                          const std::string& selectorName) {
  if (target != this) return nullptr;
  // The callbacks capture this without retaining it, so they must not be called after the layer is
  // gone.
  if (selectorName == "touchButtonBgm") return [this](rt::Ref* s) { touchButtonBgm(s); };
  if (selectorName == "touchButtonEffect") return [this](rt::Ref* s) { touchButtonEffect(s); };
  if (selectorName == "touchButtonBack") return [this](rt::Ref* s) { touchButtonBack(s); };
  return nullptr;
}

OptionLayerLoader* OptionLayerLoader::loader() {
  auto* loader = new OptionLayerLoader();
  loader->autorelease();
  return loader;
}

rt::Node* OptionLayerLoader::createNode(rt::Node*, rt::SceneFileReader*) {
  return OptionLayer::create();
}
