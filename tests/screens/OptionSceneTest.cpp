// The options screen on the real scene file: each switch flips its stored value, its volume
// and its picture; the stored volumes hold across scene changes; a file that binds other names
// leaves the switches alone; the back button leaves the screen.
#include <gtest/gtest.h>

#include <string>

#include "Layer/OptionLayer.h"
#include "progression/SaveParam.h"
#include "runtime/audio/Audio.h"
#include "runtime/render/Sprite.h"
#include "runtime/scenefile/SceneFileReader.h"
#include "screens/DebugScene.h"
#include "screens/MapScene.h"
#include "screens/OptionScene.h"
#include "screens/TitleScene.h"
#include "support/AppFixture.h"
#include "support/LogCapture.h"

namespace {

// Every test starts with both switches stored as on, so the first flip of either one switches it
// off.
class OptionSceneTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SaveParam::getInstance()->set("init", 1);  // not the first launch
    SaveParam::getInstance()->set("option_bgm", 1);
    SaveParam::getInstance()->set("option_effect", 1);
    SaveParam::getInstance()->save();
  }
  OptionScene* open() {
    OptionScene* scene = OptionScene::create();
    EXPECT_NE(scene, nullptr);
    if (scene) director().runWithScene(scene);
    frames(1);
    return scene;
  }
  static std::string pictureOf(rt::MenuItemImage* item) {
    // Gives only the file name of the picture. If the item shows no sprite or has no texture the
    // result is empty, which fails the comparison without a crash.
    auto* sprite = dynamic_cast<rt::Sprite*>(item->getNormalImage());
    if (!sprite || !sprite->getTexture()) return "";
    const std::string& path = sprite->getTexture()->getPath();
    // With no slash in the path, find_last_of returns npos, and adding 1 wraps it to 0, so the
    // whole path is returned.
    return path.substr(path.find_last_of('/') + 1);
  }
};

TEST_F(OptionSceneTest, EachSwitchFlipsItsValueItsVolumeAndItsPicture) {
  OptionScene* scene = open();
  OptionLayer* layer = scene->m_pLayer;
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->m_pBgmItem, nullptr);
  ASSERT_NE(layer->m_pEffectItem, nullptr);
  EXPECT_EQ(layer->getScale(), 2.0f);
  EXPECT_EQ(pictureOf(layer->m_pBgmItem), "checkbox.png");
  rt::Audio* audio = rt::Audio::getInstance();

  // The rows build on each other: each is the state after one more tap, starting from both on.
  // Music goes off and on again, then effects do, and the switch not tapped must keep its value,
  // volume and picture.
  struct Step {
    bool music;  // which switch is tapped
    int bgm, effect;
    float musicVolume, effectsVolume;
    const char* bgmPicture;
    const char* effectPicture;
  } steps[] = {
      {true, 0, 1, 0.0f, 1.0f, "checkbox_no.png", "checkbox.png"},
      {true, 1, 1, 1.0f, 1.0f, "checkbox.png", "checkbox.png"},
      {false, 1, 0, 1.0f, 0.0f, "checkbox.png", "checkbox_no.png"},
      {false, 1, 1, 1.0f, 1.0f, "checkbox.png", "checkbox.png"},
  };
  for (const Step& s : steps) {
    tap(s.music ? layer->m_pBgmItem : layer->m_pEffectItem);  // taps through the real menu
    EXPECT_EQ(stored("option_bgm"), s.bgm);
    EXPECT_EQ(stored("option_effect"), s.effect);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), s.musicVolume);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), s.effectsVolume);
    EXPECT_EQ(pictureOf(layer->m_pBgmItem), s.bgmPicture);
    EXPECT_EQ(pictureOf(layer->m_pEffectItem), s.effectPicture);
  }
}

TEST_F(OptionSceneTest, SwitchedOffStaysOffOnTheNextScreenAndTheNextLaunch) {
  OptionScene* scene = open();
  // Calls the handler directly, without a sender; taps through the menu are covered by the test
  // above.
  scene->m_pLayer->touchButtonBgm(nullptr);
  ASSERT_FLOAT_EQ(rt::Audio::getInstance()->getBackgroundMusicVolume(), 0.0f);
  // Now the volume disagrees with the stored value. The next scene has to set it again from the
  // store, or it would stay at 1.
  rt::Audio::getInstance()->setBackgroundMusicVolume(1.0f);  // as if something else had
  TitleScene::createScene(nullptr);
  frames(2);
  EXPECT_FLOAT_EQ(rt::Audio::getInstance()->getBackgroundMusicVolume(), 0.0f);
  EXPECT_FLOAT_EQ(rt::Audio::getInstance()->getEffectsVolume(), 1.0f);

  director().end();
  restartStore();
  // With the audio object gone too, its volumes start afresh, so the 0 checked below can only come
  // from the stored option.
  rt::Audio::destroyInstance();
  OptionScene* again = open();
  EXPECT_FLOAT_EQ(rt::Audio::getInstance()->getBackgroundMusicVolume(), 0.0f);
  EXPECT_EQ(pictureOf(again->m_pLayer->m_pBgmItem), "checkbox_no.png");
  EXPECT_EQ(pictureOf(again->m_pLayer->m_pEffectItem), "checkbox.png");
}

TEST_F(OptionSceneTest, BackLeadsToTheMap) {
  OptionScene* scene = open();
  ASSERT_NE(scene, nullptr);
  scene->m_pLayer->touchButtonBack(nullptr);
  // Gives the change of scene time to finish; until then the map need not be the running scene.
  frames(40);
  EXPECT_NE(dynamic_cast<MapScene*>(director().getRunningScene()), nullptr);
}

// A layout of the options whose names are not the two switches, or bind them to the wrong
// kind of node.
TEST_F(OptionSceneTest, AFileThatBindsOtherNamesLeavesTheSwitchesAlone) {
  rt::NodeLoaderLibrary* library = rt::NodeLoaderLibrary::getInstance();
  // The layer is read here without an OptionScene, so its loader is registered by hand for the
  // class name used in the texts below.
  library->registerNodeLoader("OptionLayer", OptionLayerLoader::loader());
  // The first file has an item of the right kind under an unknown name. The second has the right
  // names, but on a sprite and a label, which are no menu items.
  const char* files[] = {
      R"({"format": "syougi-scene", "version": 1, "root": {"type": "Layer", "class": "OptionLayer",
         "children": [{"type": "Menu", "children": [
           {"type": "MenuItemImage", "image": "checkbox.png", "member": "menu_item_music",
            "selector": "touchButtonBgm"}]}]}})",
      R"({"format": "syougi-scene", "version": 1, "root": {"type": "Layer", "class": "OptionLayer",
         "children": [{"type": "Sprite", "image": "checkbox.png", "member": "menu_item_bgm"},
                      {"type": "Label", "text": "x", "member": "menu_item_effect"}]}})",
  };
  for (const char* json : files) {
    LogCapture log;
    rt::SceneFileReader* reader = rt::SceneFileReader::create(library);
    auto* layer = dynamic_cast<OptionLayer*>(reader->readNodeGraphFromString(json));
    ASSERT_NE(layer, nullptr) << reader->getError();
    EXPECT_EQ(layer->m_pBgmItem, nullptr);
    EXPECT_EQ(layer->m_pEffectItem, nullptr);
    layer->update_toggle();  // nothing bound: nothing to show, and no crash
    // Without an item to show it, the handler still flips the stored value, from 1 to 0.
    layer->touchButtonBgm(nullptr);
    layer->touchButtonEffect(nullptr);
    EXPECT_EQ(stored("option_bgm"), 0);
    EXPECT_EQ(stored("option_effect"), 0);
    // Back to on for the next file; otherwise its flips would go from 0 to 1 and the checks would
    // fail.
    SaveParam::getInstance()->set("option_bgm", 1);
    SaveParam::getInstance()->set("option_effect", 1);
    SaveParam::getInstance()->save();
  }
}

}  // namespace
