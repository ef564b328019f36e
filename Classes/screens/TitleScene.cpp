#include "screens/TitleScene.h"

#include "base/Log.h"
#include "progression/SaveParam.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Director.h"
#include "runtime/render/Label.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Sprite.h"
#include "runtime/widgets/Menu.h"
#include "runtime/widgets/MenuItem.h"
#include "screens/OptionScene.h"
#include "screens/Screens.h"
#include "ui/Text.h"
#include "ui/UIEdit.h"

namespace {
constexpr const char* kTitleMusic = "sound/syougi_title.mp3";
constexpr const char* kSelectSound = "sound/btn_select.mp3";
constexpr float kFade = 0.5f;
}  // namespace

TitleScene* TitleScene::create() { return rt::createAutoreleased<TitleScene>(); }

void TitleScene::createScene(rt::Ref*) {
  if (TitleScene* scene = create()) rt::Director::getInstance()->replaceScene(scene);
}

bool TitleScene::init() {
  // 1.
  if (!BaseScene::init(&TitleScene::onUpdate)) return false;

  // 2. The first run ever switches the sounds on. BaseScene::init applied the switches before
  // they were set, which left the very first title silent: apply them again.
  SaveParam* save = SaveParam::getInstance();
  save->load("init");
  save->load("option_bgm");
  save->load("option_effect");
  if (save->get("init") == 0) {
    save->set("init", 1);
    save->set("option_bgm", 1);
    save->set("option_effect", 1);
    save->save();
    OptionScene::setSoundVolume();
  }

  // 3.
  rt::Audio* audio = rt::Audio::getInstance();
  audio->preloadBackgroundMusic(kTitleMusic);
  audio->preloadEffect("sound/dialog_open.mp3");
  audio->preloadEffect(kSelectSound);
  scheduleOnce([this](float) { bgmStart(); }, 1.0f, "bgmStart");

  // 4.
  m_pTitle = rt::Sprite::create("title.png");
  if (m_pTitle) {
    m_pTitle->setAnchorPoint(rt::Vec2(0, 0));
    m_pTitle->setPosition(0, 0);
    addChild(m_pTitle);
  }

  // 5. Each picture serves for both states.
  struct Item {
    const char* image;
    void (TitleScene::*action)(rt::Ref*);
  } const items[] = {
      {"title_btn2.png", &TitleScene::menuAction_battle1},
      {"title_btn1.png", &TitleScene::menuAction_battle2},
      {"title_btn3_temp.png", &TitleScene::menuAction_battle3},
      {"title_btn4_temp.png", &TitleScene::menuAction_battle4},
  };
  std::vector<rt::MenuItem*> menuItems;
  for (const Item& item : items) {
    auto action = item.action;
    rt::MenuItemImage* menuItem = rt::MenuItemImage::create(
        item.image, item.image, [this, action](rt::Ref* sender) { (this->*action)(sender); });
    if (!menuItem) return false;
    menuItems.push_back(menuItem);
  }
  m_pMenu = rt::Menu::create(menuItems);
  if (!m_pMenu) return false;
  m_pMenu->alignItemsVertically();
  m_pMenu->setPosition(320, 468);
  addChild(m_pMenu);

  // 6.
  rt::Label* notice = rt::Label::createWithTTF("COM対局は現在製作中です...", Text::kFont, 18);
  if (notice) {
    notice->setTextColor(rt::Color4B(255, 255, 255, 255));
    notice->setPosition(320, 288);
    addChild(notice, 1);
    // Every text of the game carries its dark outline, this small one too.
    if (rt::RenderTexture* outline = Text::createStroke(notice, 2, rt::Color3B::BLACK, 255))
      addChild(outline, 0);
  }
  return true;
}

void TitleScene::bgmStart() { rt::Audio::getInstance()->playBackgroundMusic(kTitleMusic, true); }

void TitleScene::menuAction_battle1(rt::Ref*) {
  SaveParam* save = SaveParam::getInstance();
  save->load("battle_type");
  save->set("battle_type", 1);
  save->save();
  menuAction_battle();
}

void TitleScene::menuAction_battle2(rt::Ref*) {
  SaveParam* save = SaveParam::getInstance();
  save->load("battle_type");
  save->set("battle_type", 2);
  save->save();
  menuAction_battle();
}

void TitleScene::menuAction_battle3(rt::Ref*) {}
void TitleScene::menuAction_battle4(rt::Ref*) {}

void TitleScene::menuAction_battle() {
  rt::Audio::getInstance()->playEffect(kSelectSound);
  // -1: a free game, not a stage of the track.
  BaseScene* match = Screens::createMatch ? Screens::createMatch(-1) : nullptr;
  if (match) rt::Director::getInstance()->replaceScene(match, kFade);
}

void TitleScene::menuAction_start() {
  rt::Audio::getInstance()->playEffect(kSelectSound);
  BaseScene* map = Screens::createMap ? Screens::createMap() : nullptr;
  if (map) rt::Director::getInstance()->replaceScene(map, kFade);
}

void TitleScene::menuAction_ranking() {
  rt::Audio::getInstance()->playEffect(kSelectSound);
  SaveParam* save = SaveParam::getInstance();
  save->loadString("EditName");
  if (!save->getString("EditName").empty()) {
    openRanking(kRankingId);
    return;
  }
  const rt::Rect insets(10, 10, 44, 44);
  UIEdit* entry =
      UIEdit::create("dialog.png", insets, this, callbackOf(&TitleScene::setRankingName));
  if (!entry) return;
  if (m_pMenu) m_pMenu->setVisible(false);
  entry->createDialog(true, "button_green.png", insets, 30);
  addChild(entry, 10);
}

void TitleScene::setRankingName(void*) {
  if (m_pMenu) m_pMenu->setVisible(true);
}

void TitleScene::updatedRankingName(void* result) {
  const int value = result ? *static_cast<int*>(result) : 0;
  LogLine("updatedRankingName(%d)", value);
  if (value == 1) {
    openRanking(kRankingId);
  } else if (value == -1) {
    SaveParam* save = SaveParam::getInstance();
    save->set("EditName", std::string());
    save->save();
  }
}

void TitleScene::openRanking(const std::string&) {
  if (m_pMenu) m_pMenu->setVisible(true);
}

void TitleScene::touchLegend() {
  if (!m_pLegend) return;
  const bool shown = m_pLegend->isShown();
  if (m_pMenu) m_pMenu->setVisible(shown);
  m_pLegend->visibleTableView(!shown);
}

void TitleScene::lobiSendData(int) {
  SaveParam* save = SaveParam::getInstance();
  save->load("lobi_first_send");
  if (save->get("lobi_first_send") == 0) {
    save->set("lobi_first_send", 1);
    save->save();
  }
}

void TitleScene::attachLegend(LegendListLayer* legend) {
  if (m_pLegend == legend) return;
  if (m_pLegend) removeChild(m_pLegend);
  m_pLegend = legend;
  if (!legend) return;
  legend->visibleTableView(false);
  // Over the title picture and its menu: shown, the list takes every touch.
  addChild(legend, 20);
}
