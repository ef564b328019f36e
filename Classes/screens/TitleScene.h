#pragma once
// TitleScene: the first screen after start-up and the one a free game returns to. Its first
// run ever switches music and effects on; its menu starts the two-person games (battle type 1:
// the upper side has the stones; 2: the lower side), the same two games with the computer on
// the upper side (3 and 4, after a dialog asks its level), and the stage track. It also owns
// the ranking-name entry, a one-time send flag and the switch between its menu and the list of
// lifetime Meijin, when such a list is attached (the debug menu does).
#include <string>

#include "Layer/LegendListLayer.h"
#include "screens/BaseScene.h"
#include "ui/CallbackDelegate.h"

namespace rt {
class Menu;
class Ref;
class Sprite;
}  // namespace rt

class UIDialog;

class TitleScene : public BaseScene, public CallbackDelegate, public LegendHost {
 public:
  static constexpr const char* kRankingId = "com_quillmoor_Vellanor";
  // The menu of five items, centred here, with the line that explains them below it.
  static constexpr float kMenuX = 320, kMenuY = 508, kNoticeY = 276;
  static constexpr const char* kNotice = "COM対局は上手がコンピュータ　すごろくは10級から名人へ";

  static TitleScene* create();
  // Replaces the running scene with a new title at once (the debug menu's entry).
  static void createScene(rt::Ref* sender);
  bool init() override;

  void bgmStart();
  void menuAction_battle1(rt::Ref* sender);
  void menuAction_battle2(rt::Ref* sender);
  // The games against the computer (it plays the upper side: the stones in 3, the pieces in 4)
  // store their battle type, then ask the level before the match starts.
  void menuAction_battle3(rt::Ref* sender);
  void menuAction_battle4(rt::Ref* sender);
  void menuAction_battle();
  void menuAction_start();
  // The fifth item: the stage track.
  void menuAction_track(rt::Ref* sender);
  // Polls the level dialog; its answer is remembered, then the match starts.
  void onUpdate(float dt) override;
  // With a stored name the ranking opens; without one the name entry asks for it.
  void menuAction_ranking();
  // The name entry's callback: the menu comes back.
  void setRankingName(void* dialog);
  // The Java side's answer to a ranking name (`result` points at an int: 1 accepted, -1 not).
  void updatedRankingName(void* result);
  void openRanking(const std::string& id);
  // Switches between the menu and the lifetime-title list, when a list is attached; the
  // list's close button calls it too.
  void touchLegend() override;
  void lobiSendData(int value);

  // Adds `legend` to the title, hidden, as the list touchLegend switches to. Null detaches.
  void attachLegend(LegendListLayer* legend);

  rt::Sprite* m_pTitle = nullptr;
  LegendListLayer* m_pLegend = nullptr;
  rt::Menu* m_pMenu = nullptr;
  // The computer's level being asked: its dialog, and the answer once given (-1 before).
  UIDialog* m_pLevelDialog = nullptr;
  int m_nChosenLevel = -1;

 private:
  void openLevelDialog();
};
