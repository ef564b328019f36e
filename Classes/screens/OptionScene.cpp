/*
 * Builds the options screen from a scene file and turns the two stored sound switches into audio
 * volumes. init loads the switches before the layer sets its toggles from them; setSoundVolume is
 * static and reloads them itself, so a scene can apply them without this screen.
 */
#include "screens/OptionScene.h"

#include "Layer/OptionLayer.h"
#include "progression/SaveParam.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Director.h"
#include "runtime/scenefile/SceneFileReader.h"

OptionScene* OptionScene::create() { return rt::createAutoreleased<OptionScene>(); }

void OptionScene::createScene(rt::Ref*) {
  if (OptionScene* scene = create()) rt::Director::getInstance()->replaceScene(scene);
}

bool OptionScene::init() {
  // 1, 2.
  if (!BaseScene::init(&OptionScene::onUpdate)) return false;
  SaveParam* save = SaveParam::getInstance();
  save->load("option_bgm");
  save->load("option_effect");
  // 3, 4. The file's root is made by the loader registered under its class name.
  rt::NodeLoaderLibrary* library = rt::NodeLoaderLibrary::getInstance();
  // The loader has to be registered before the read, which looks up the root's class in this
  // library.
  library->registerNodeLoader("OptionLayer", OptionLayerLoader::loader());
  rt::SceneFileReader* reader = rt::SceneFileReader::create(library);
  if (!reader) return false;
  // The cast gives null for a failed read and for a root of another class, so either one ends init
  // with false.
  m_pLayer = dynamic_cast<OptionLayer*>(reader->readNodeGraphFromFile("option2", this));
  if (!m_pLayer) return false;
  // 5. Laid out at half the screen's size.
  m_pLayer->setScale(2.0f);
  m_pLayer->setAnchorPoint(rt::Vec2(0, 0));
  addChild(m_pLayer);
  // 6.
  m_pLayer->update_toggle();
  return true;
}

void OptionScene::setSoundVolume() {
  SaveParam* save = SaveParam::getInstance();
  save->load("option_bgm");
  save->load("option_effect");
  rt::Audio* audio = rt::Audio::getInstance();
  audio->setBackgroundMusicVolume(save->get("option_bgm") != 0 ? 1.0f : 0.0f);
  audio->setEffectsVolume(save->get("option_effect") != 0 ? 1.0f : 0.0f);
}
