#include "screens/MapScene.h"

#include <cstdio>
#include <vector>

#include "Layer/TMXInputLayer.h"
#include "Layer/TMXObject.h"
#include "base/Log.h"
#include "progression/Life.h"
#include "progression/SaveParam.h"
#include "progression/StageInfo.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Director.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/TextureCache.h"
#include "runtime/widgets/Menu.h"
#include "ui/ImageMenu.h"
#include "runtime/widgets/MenuItem.h"
#include "screens/MapTime.h"
#include "screens/OptionScene.h"
#include "screens/Screens.h"
#include "screens/TitleScene.h"
#include "ui/UIBtn.h"
#include "ui/UIDialog.h"
#include "ui/UIEdit.h"

namespace {
constexpr const char* kMapMusic = "sound/syougi_map.mp3";
constexpr const char* kSelectSound = "sound/btn_select.mp3";
constexpr const char* kDialogImage = "ui/dialog.png";
constexpr const char* kDialogButton = "ui/button_green.png";
constexpr float kDialogFontSize = 30;
constexpr float kFade = 0.5f;
constexpr int kDialogZ = 100;
constexpr float kButtonFontSize = 40;
constexpr float kButtonScale = 0.15f;
const rt::Rect kDialogInsets(10, 10, 44, 44);
// Where the focus of the map may go, in map pixels: the stages at the map's corners can each be
// brought fully on screen, and no more of the sea around them.
const rt::Rect kScrollBounds(80, 120, 820, 750);

constexpr const char* kWelcome =
    "名人戦すごろくへようこそ！\n\nここでは様々な条件の\n対局に勝利して名人を\n目指していきます。\n"
    "最初は10級からスタートです\n";
constexpr const char* kStaminaHelp =
    "対局を行うごとに右下の\n体力ゲージが１つ減ります\n体力ゲージは10分に1つ\n回復します";
constexpr const char* kFirstTitle =
    "おめでとうございます！\n名人位を獲得しました！\n\n次からステージクリア数を\n"
    "他のユーザーとランキング\nで競い合う周回モード\nに入ります\n(周回を重ねると\n"
    "AIが強くなっていきます)\n";
constexpr const char* kNthTitle = "%d回目の名人位\nを獲得しました！";
constexpr const char* kOutOfStaminaText =
    "体力がなくなりました\n\n体力が全回復するまで\nあと%s秒です。";
constexpr const char* kChallenge = "%sに挑戦しますか？\n";

SaveParam& store() { return *SaveParam::getInstance(); }
}  // namespace

MapScene* MapScene::create() { return rt::createAutoreleased<MapScene>(); }

void MapScene::createScene(rt::Ref*) {
  if (MapScene* scene = create()) rt::Director::getInstance()->replaceScene(scene);
}

MapScene::~MapScene() = default;

UIDialog* MapScene::okDialog(const std::string& text) {
  UIDialog* dialog = UIDialog::create(kDialogImage, kDialogInsets);
  if (dialog) dialog->createOkDialog(text, kDialogFontSize, kDialogButton, kDialogInsets);
  return dialog;
}

bool MapScene::init() {
  // 1.
  if (!BaseScene::init(&MapScene::onUpdate)) return false;
  rt::Audio* audio = rt::Audio::getInstance();
  audio->preloadBackgroundMusic(kMapMusic);
  audio->preloadEffect("sound/dialog_open.mp3");
  audio->preloadEffect(kSelectSound);
  scheduleOnce([this](float) { bgmStart(); }, 1.0f, "bgmStart");

  // 2.
  for (const char* key : {"current_stage", "foword_stage", "level", "win", "lose", "life",
                          "tutorial", "option_bgm", "option_effect"})
    store().load(key);
  store().load64("recover_time");
  m_nCurrent = store().get("current_stage");

  // 3. The tutorial: the welcome on the first visit, the stamina rule on the second.
  const int tutorial = store().get("tutorial");
  const char* help = nullptr;
  if (tutorial == 0) {
    m_nCurrent = 1;
    store().set("foword_stage", 1);
    store().set("current_stage", 1);
    store().set("life", Life::kMaxPoints);
    store().set("tutorial", 1);
    store().save();
    help = kWelcome;
  } else if (tutorial == 1) {
    help = kStaminaHelp;
    store().set("tutorial", 2);
    store().save();
  }

  // 4.
  const std::string lap = lapCheck();

  // 5. to 7.
  if (!buildMap()) return false;

  // 8. A lap's dialog takes the tutorial's place. Dialogs are made only here, to be shown at
  // once: one made and never added would keep its opening animation, and itself, alive.
  if (!lap.empty()) {
    m_pDialog = okDialog(lap);
  } else if (help != nullptr) {
    m_pDialog = okDialog(help);
  }
  if (m_pDialog) {
    addChild(m_pDialog, kDialogZ);
    m_nState = kOpening;
  }
  return true;
}

std::string MapScene::lapCheck() {
  int forward = store().get("foword_stage");
  const int lap = store().get("level");
  if (forward < 1) {
    // A cleared or damaged store: with no stage reached, every stage would stay locked for
    // good. The track starts again at 10th kyu.
    LogLine("map: foword_stage %d read as 1", forward);
    forward = 1;
    store().set("foword_stage", 1);
    store().set("current_stage", 1);
    store().save();
  }
  if (forward < StageInfo::getStageNum()) {
    m_nCurrent = forward % StageInfo::getStageNum();
    return std::string();
  }
  // The Meijin stage was won: a new lap starts at 10th kyu.
  m_nCurrent = 1;
  store().set("level", lap + 1);
  store().set("foword_stage", 1);
  store().set("current_stage", 1);
  store().save();
  if (lap == 0) return kFirstTitle;
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, kNthTitle, lap + 1);
  return buffer;
}

bool MapScene::buildMap() {
  // 5.
  m_pInput = TMXInputLayer::create();
  if (!m_pInput) return false;
  m_pInput->setAnchorPoint(rt::Vec2(0.5f, 0.5f));
  addChild(m_pInput);
  m_pInput->setMoveArea(kScrollBounds);
  rt::TextureCache::getInstance()->addImage("bg.png");
  rt::TextureCache::getInstance()->addImage("16px.png");
  m_pMap = TMXObject::create(kMapFile);
  if (!m_pMap) return false;
  m_pInput->setTMXObject(m_pMap);
  m_pMap->setAnchorPoint(rt::Vec2(0.5f, 0.5f));
  m_pMap->setPosition(320, 568);
  for (const char* picture : {"bg.png", "bg_line.png"}) {
    if (rt::Sprite* sprite = rt::Sprite::create(picture)) {
      sprite->setAnchorPoint(rt::Vec2(0, 0));
      sprite->setPosition(0, 0);
      m_pMap->addChild(sprite);
    }
  }

  // 6. One button per stage tile of the layer "object"; the highest reachable stage is the
  // current one.
  const int highest = m_nCurrent;
  const rt::Size tile = m_pMap->getTileSize();
  for (int y = 0; y < m_pMap->height; ++y) {
    for (int x = 0; x < m_pMap->width; ++x) {
      const int n = m_pMap->getTiledIndex("object", x, y);
      if (n == 0) continue;
      if (n < kFirstStage || n > kLastStage) {
        LogLine("map: tile %d at (%d, %d) is no stage; skipped", n, x, y);
        continue;
      }
      const int state = n > highest ? kLocked : n == m_nCurrent ? kCurrent : kCleared;
      char image[32];
      std::snprintf(image, sizeof image, "button%d.png", state == kLocked ? 0 : 1);
      UIBtn* button = UIBtn::create(StageInfo::getBtnString(n), kButtonFontSize, image, nullptr);
      if (!button) return false;
      button->createStroke(4, rt::Color3B::BLACK);
      // A drag that starts on a button still moves the map; a drag fires no press.
      button->setSwallowsTouches(false);
      rt::Node* holder = rt::Node::create();
      holder->setScale(kButtonScale);
      const rt::Vec2 at(x * tile.width, (m_pMap->height - y) * tile.height);
      holder->setPosition(at);
      holder->addChild(button);
      m_pMap->addChild(holder);
      if (n == m_nCurrent) m_pInput->setFocus(at);
      m_stages.push(STAGE{button, n, state});
    }
  }

  // 7. The menu, and the gauge at the lower right.
  m_pMenu = CreateImageMenu<MapScene>(this, {{"map_btn_title.png", &MapScene::menuAction_title},
                                             {"map_btn_ranking.png", &MapScene::menuAction_ranking},
                                             {"map_btn_option.png", &MapScene::menuAction_option}});
  if (!m_pMenu) return false;
  m_pMenu->alignItemsHorizontally();
  m_pMenu->setPosition(320, 232 - kExtra);
  addChild(m_pMenu, 10);

  m_pLife = Life::create();
  if (!m_pLife) return false;
  m_pLife->setPosition(420, 290 - kExtra);
  addChild(m_pLife, 10);
  return true;
}

const MapScene::STAGE* MapScene::findStage(int stage) const {
  for (int i = 0; i < m_stages.m_nNum; ++i)
    if (m_stages.m_pBuf[i].stage == stage) return &m_stages.m_pBuf[i];
  return nullptr;
}

void MapScene::bgmStart() { rt::Audio::getInstance()->playBackgroundMusic(kMapMusic, true); }

void MapScene::dropStagePresses() {
  for (int i = 0; i < m_stages.m_nNum; ++i) m_stages.m_pBuf[i].button->isSelect(true);
}

void MapScene::closeDialog(int nextState) {
  if (m_pDialog) m_pDialog->close(true);
  m_nState = nextState;
}

void MapScene::removeDialog() {
  if (m_pDialog) removeChild(m_pDialog);
  m_pDialog = nullptr;
}

void MapScene::pollStages() {
  // Every flag is read and lowered each idle frame; only the first open stage pressed counts.
  const STAGE* chosen = nullptr;
  for (int i = 0; i < m_stages.m_nNum; ++i) {
    const STAGE& record = m_stages.m_pBuf[i];
    const bool pressed = record.button->isSelect(true);
    if (pressed && record.state != kLocked && chosen == nullptr) chosen = &record;
  }
  if (chosen == nullptr) return;

  if (m_pLife->get() <= 0) {
    const int64_t left = store().get64("recover_time") - Life::s_pWallClock();
    char text[256];
    std::snprintf(text, sizeof text, kOutOfStaminaText,
                  getStringTime(static_cast<float>(left), false));
    m_pDialog = okDialog(text);
    if (!m_pDialog) return;
    addChild(m_pDialog, kDialogZ);
    m_nState = kOutOfStamina;
    return;
  }
  char head[128];
  std::snprintf(head, sizeof head, kChallenge, StageInfo::getBtnString(chosen->stage));
  m_pDialog = UIDialog::create(kDialogImage, kDialogInsets);
  if (!m_pDialog) return;
  m_pDialog->createYesNoDialog(std::string(head) + StageInfo::getStageInfo(chosen->stage),
                               kDialogFontSize, kDialogButton, kDialogInsets);
  addChild(m_pDialog, kDialogZ);
  m_nSelect = chosen->stage;
  m_nState = kConfirm;
}

void MapScene::onUpdate(float dt) {
  BaseScene::onUpdate(dt);
  // While a dialog covers the map the stage buttons are not polled, and whatever was pressed
  // meanwhile is forgotten rather than acted on once the dialog is gone.
  if (m_nState != kIdle) dropStagePresses();
  switch (m_nState) {
    case kOpening:
      m_pInput->onUpdate();
      if (m_pDialog == nullptr) {
        m_nState = kIdle;
      } else if (m_pDialog->m_nResult >= 0) {
        closeDialog(kClosing);
      }
      break;
    case kIdle:
      m_pInput->onUpdate();
      m_pLife->update();
      pollStages();
      break;
    case kConfirm:
      if (m_pDialog->m_nResult == -1) break;
      if (m_pDialog->m_nResult == 0) {
        // "はい": the point is spent before the match begins.
        m_spent = {store().get("life"), store().get64("recover_time")};
        m_pLife->dec(true);
        rt::Audio::getInstance()->playEffect(kSelectSound);
        closeDialog(kStarting);
      } else {
        // "いいえ": back to the map once the dialog is closed and taken away, so no closed
        // dialog is left behind in the scene for each refusal.
        closeDialog(kClosing);
      }
      break;
    case kStarting:
      if (m_pDialog->m_nAnim != UIFrame::kClosed) break;
      m_nState = kLeaving;
      removeDialog();
      if (BaseScene* match = Screens::createMatch ? Screens::createMatch(m_nSelect) : nullptr) {
        rt::Director::getInstance()->replaceScene(match, kFade);
      } else {
        // No match to go to (its content could not be loaded): the map would wait for a scene
        // change that never comes, with the point gone. The point comes back instead.
        LogLine("map: the match for stage %d could not be made", m_nSelect);
        store().set("life", m_spent.life);
        store().set64("recover_time", m_spent.recoverTime);
        store().save();
        m_pLife->_update_disp(m_spent.life);
        m_nState = kIdle;
      }
      break;
    case kClosing:
      if (m_pDialog && m_pDialog->m_nAnim != UIFrame::kClosed) break;
      m_nState = kIdle;
      removeDialog();
      break;
    case kLeaving: break;
    case kOutOfStamina:
      if (m_pDialog->m_nResult != -1) closeDialog(kClosing);
      break;
    default: break;
  }
}

void MapScene::menuAction_title(rt::Ref*) {
  rt::Audio::getInstance()->playEffect(kSelectSound);
  if (TitleScene* title = TitleScene::create())
    rt::Director::getInstance()->replaceScene(title, kFade);
}

void MapScene::menuAction_option(rt::Ref*) {
  rt::Audio::getInstance()->playEffect(kSelectSound);
  if (OptionScene* options = OptionScene::create())
    rt::Director::getInstance()->replaceScene(options, kFade);
}

void MapScene::menuAction_ranking(rt::Ref*) {
  store().loadString("EditName");
  if (!store().getString("EditName").empty()) {
    openRanking(kRankingId);
    return;
  }
  // No name yet: the entry asks for one, with the menu out of the way.
  UIEdit* entry =
      UIEdit::create("dialog.png", kDialogInsets, this, callbackOf(&MapScene::setRankingName));
  if (!entry) return;
  if (m_pMenu) m_pMenu->setVisible(false);
  entry->createDialog(true, "button_green.png", kDialogInsets, kDialogFontSize);
  addChild(entry, kDialogZ);
}

void MapScene::setRankingName(void*) {
  if (m_pMenu) m_pMenu->setVisible(true);
  store().loadString("EditName");
  if (!store().getString("EditName").empty()) LogLine("call updateUserName");
}

void MapScene::updatedRankingName(void* result) {
  const int value = result ? *static_cast<int*>(result) : 0;
  LogLine("updatedRankingName(%d)", value);
  if (value == 1) {
    openRanking(kRankingId);
  } else if (value == -1) {
    store().set("EditName", std::string());
    store().save();
  }
}

void MapScene::openRanking(const std::string&) {
  if (m_pMenu) m_pMenu->setVisible(true);
}
