#include "screens/OptionScene.h"

#include "progression/SaveParam.h"
#include "runtime/audio/Audio.h"

void OptionScene::setSoundVolume() {
  SaveParam* save = SaveParam::getInstance();
  save->load("option_bgm");
  save->load("option_effect");
  rt::Audio* audio = rt::Audio::getInstance();
  audio->setBackgroundMusicVolume(save->get("option_bgm") != 0 ? 1.0f : 0.0f);
  audio->setEffectsVolume(save->get("option_effect") != 0 ? 1.0f : 0.0f);
}
