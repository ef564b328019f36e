/*
 * Runs the title screen, from whose menu the player starts a free game or the stage track. A free
 * game's type goes into the store first; types 1 and 2 then start the match at once, while 3 and 4
 * open a level dialog that onUpdate polls frame by frame until it is answered and closed. Matches
 * and the map are made through the Screens entries, and when one gives no scene the title simply
 * stays. The ranking name entry and the legend list share the menu's visibility, each hiding it
 * while open.
 */
#include "screens/TitleScene.h"

#include "base/Log.h"
#include "progression/ComLevel.h"
#include "progression/SaveParam.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Director.h"
#include "runtime/render/Label.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Sprite.h"
#include "runtime/widgets/Menu.h"
#include "ui/ImageMenu.h"
#include "runtime/widgets/MenuItem.h"
#include "screens/OptionScene.h"
#include "screens/Screens.h"
#include "ui/Text.h"
#include "ui/UIDialog.h"
#include "ui/UIEdit.h"

namespace {
constexpr const char* kTitleMusic = "sound/syougi_title.mp3";
constexpr const char* kSelectSound = "sound/btn_select.mp3";
constexpr float kFade = 0.5f;
constexpr const char* kDialogImage = "ui/dialog.png";
constexpr const char* kButtonImage = "ui/button_green.png";
// The choice made last time stands out in gold.
constexpr const char* kChosenButtonImage = "ui/button_gold.png";
// Indexed directly by level, so kComLevelMin to kComLevelMax must stay within 0 to 4; a further
// level needs its title here first.
const char* const kLevelTitles[] = {"レベル0", "レベル1", "レベル2", "レベル3", "レベル4"};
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
  // The flag is saved together with the switches, so this runs once per store and a player who
  // later turns a sound off does not find it on again at the next start.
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
  // A missing picture is tolerated, as is a missing notice below; only a missing menu makes init
  // fail, since nothing could be chosen without it.
  if (m_pTitle) {
    m_pTitle->setAnchorPoint(rt::Vec2(0, 0));
    m_pTitle->setPosition(0, 0);
    addChild(m_pTitle);
  }

  // 5. Each picture serves for both states. The two games against the computer ask its
  // level first; the last item leads to the stage track.
  m_pMenu = CreateImageMenu<TitleScene>(this, {{"title_btn2.png", &TitleScene::menuAction_battle1},
                                               {"title_btn1.png", &TitleScene::menuAction_battle2},
                                               {"title_btn3.png", &TitleScene::menuAction_battle3},
                                               {"title_btn4.png", &TitleScene::menuAction_battle4},
                                               {"title_btn5.png", &TitleScene::menuAction_track}});
  if (!m_pMenu) return false;
  m_pMenu->alignItemsVertically();
  m_pMenu->setPosition(kMenuX, kMenuY);
  addChild(m_pMenu);

  // 6. What the items lead to, in one line below them.
  rt::Label* notice = rt::Label::createWithTTF(kNotice, Text::kFont, 18);
  if (notice) {
    notice->setTextColor(rt::Color4B(255, 255, 255, 255));
    notice->setPosition(kMenuX, kNoticeY);
    addChild(notice, 1);
    // Every text of the game carries its dark outline, this small one too.
    if (rt::RenderTexture* outline = Text::createStroke(notice, 2, rt::Color3B::BLACK, 255))
      addChild(outline, 0);
  }
  return true;
}

void TitleScene::bgmStart() { rt::Audio::getInstance()->playBackgroundMusic(kTitleMusic, true); }

// The match is created with -1 whatever the type, so the type leaves this scene only through the
// store and has to be saved before menuAction_battle makes the match.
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

// The type is saved before the level is asked; the match itself starts later, from onUpdate, once
// the dialog has closed.
void TitleScene::menuAction_battle3(rt::Ref*) {
  SaveParam* save = SaveParam::getInstance();
  save->load("battle_type");
  save->set("battle_type", 3);
  save->save();
  openLevelDialog();
}

void TitleScene::menuAction_battle4(rt::Ref*) {
  SaveParam* save = SaveParam::getInstance();
  save->load("battle_type");
  save->set("battle_type", 4);
  save->save();
  openLevelDialog();
}

void TitleScene::menuAction_track(rt::Ref*) { menuAction_start(); }

void TitleScene::openLevelDialog() {
  if (m_pLevelDialog != nullptr) return;  // a second tap while it opens
  UIDialog* dialog = UIDialog::create(kDialogImage, rt::Rect(10, 10, 44, 44));
  if (dialog == nullptr) {
    menuAction_battle();  // no dialog to ask with: the remembered level plays
    return;
  }
  rt::Audio::getInstance()->playEffect(kSelectSound);
  // Read before the buttons are made, because the picture is picked per button: with a remembered
  // level of 2, only the button for level 2 gets the gold one.
  const int remembered = StoredComLevel();
  const rt::Rect insets(10, 10, 44, 44);
  dialog->createMessage("コンピュータの強さを\n選んでください", 30);
  // onUpdate stores the dialog's result as the level without converting it, so the result a button
  // gives must equal its level. Adding or reordering buttons here would change which level is
  // stored.
  for (int level = kComLevelMin; level <= kComLevelMax; ++level)
    dialog->createButton(kLevelTitles[level], 30,
                         level == remembered ? kChosenButtonImage : kButtonImage, insets);
  dialog->resize(DialogLayout::kColumn);
  dialog->open(true);
  addChild(dialog, 20);
  m_pLevelDialog = dialog;
  // -1 means no answer yet. Without this reset a second dialog would find the level of the first
  // and onUpdate would skip its answer.
  m_nChosenLevel = -1;
}

// Works in two phases told apart by m_nChosenLevel. If the result becomes 3, that frame stores
// level 3 and starts the closing; later frames see 3, wait for kClosed, then remove the dialog and
// start the match.
void TitleScene::onUpdate(float dt) {
  BaseScene::onUpdate(dt);
  if (m_pLevelDialog == nullptr) return;
  if (m_nChosenLevel < 0) {
    // A negative result means that no button has been pressed so far.
    if (m_pLevelDialog->m_nResult < 0) return;
    m_nChosenLevel = m_pLevelDialog->m_nResult;
    StoreComLevel(m_nChosenLevel);
    m_pLevelDialog->close(true);
    return;
  }
  if (m_pLevelDialog->m_nAnim != UIFrame::kClosed) return;
  m_pLevelDialog->removeFromParent();
  // Cleared before the match is tried: if none can be made the title stays, and openLevelDialog
  // must find null here to open again.
  m_pLevelDialog = nullptr;
  menuAction_battle();
}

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

// A stored name goes straight to the ranking. Otherwise the name entry opens with the menu hidden,
// and setRankingName, its callback, shows the menu again.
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
  // A null result reads as 0, which matches neither branch and leaves the stored name alone.
  const int value = result ? *static_cast<int*>(result) : 0;
  LogLine("updatedRankingName(%d)", value);
  if (value == 1) {
    openRanking(kRankingId);
  } else if (value == -1) {
    SaveParam* save = SaveParam::getInstance();
    // Emptying the refused name makes the next menuAction_ranking ask for one again.
    save->set("EditName", std::string());
    save->save();
  }
}

void TitleScene::openRanking(const std::string&) {
  if (m_pMenu) m_pMenu->setVisible(true);
}

void TitleScene::touchLegend() {
  if (!m_pLegend) return;
  // Menu and list are kept opposite: with the list hidden, shown is false, so the menu is hidden
  // and the list appears; the next call reverses both.
  const bool shown = m_pLegend->isShown();
  if (m_pMenu) m_pMenu->setVisible(shown);
  m_pLegend->visibleTableView(!shown);
}

void TitleScene::lobiSendData(int) {
  SaveParam* save = SaveParam::getInstance();
  save->load("lobi_first_send");
  // Sets the flag on the first call only, so later calls do not write the store again.
  if (save->get("lobi_first_send") == 0) {
    save->set("lobi_first_send", 1);
    save->save();
  }
}

void TitleScene::attachLegend(LegendListLayer* legend) {
  // Attaching the same list again changes nothing, so it is not added as a child twice and keeps
  // its shown or hidden state. Passing null just detaches the current one.
  if (m_pLegend == legend) return;
  if (m_pLegend) removeChild(m_pLegend);
  m_pLegend = legend;
  if (!legend) return;
  // Starts hidden to match the visible menu, so the first touchLegend shows it.
  legend->visibleTableView(false);
  // Over the title picture and its menu: shown, the list takes every touch.
  addChild(legend, 20);
}
