#pragma once
// MapScene: the board-game track ("すごろく") from 10th kyu up to Meijin. A tile map dragged
// at four times magnification with one button per stage, the stamina gauge and the menu
// (title, ranking, options). It runs the first-visit tutorial, starts a new lap when the Meijin
// stage was won, asks before each game with the stage's conditions, spends the stamina point
// and hands the stage to the match. A state machine stepped once per frame polls its dialogs
// and buttons.
#include <cstdint>
#include <string>

#include "base/AArray.h"
#include "screens/BaseScene.h"
#include "ui/CallbackDelegate.h"

class Life;
class TMXInputLayer;
class TMXObject;
class UIBtn;
class UIDialog;
namespace rt {
class Menu;
class Ref;
}  // namespace rt

class MapScene : public BaseScene, public CallbackDelegate {
 public:
  enum State {
    kOpening = 0,       // the tutorial or lap dialog is shown
    kIdle = 1,          // the stage buttons are polled
    kConfirm = 2,       // "…に挑戦しますか？" is shown
    kStarting = 3,      // the confirmation closes before the match
    kClosing = 4,       // a dialog closes back to idle
    kLeaving = 5,       // the scene change runs
    kOutOfStamina = 10  // "体力がなくなりました" is shown
  };
  enum StageState { kLocked = 0, kCurrent = 1, kCleared = 2 };

  struct STAGE {
    UIBtn* button = nullptr;
    int stage = 0;
    int state = kLocked;
  };

  static constexpr const char* kRankingId = "com_quillmoor_Vellanor";
  static constexpr const char* kMapFile = "japan00.tmx";
  // The stages of the track on the map are 1 to 20; 0 is the practice stage, never on the map.
  static constexpr int kFirstStage = 1;
  static constexpr int kLastStage = 20;
  // The design height above the 960 the layout was drawn for, split above and below.
  static constexpr float kExtra = (1136 - 960) * 0.5f;

  static MapScene* create();
  // Replaces the running scene with a new map at once.
  static void createScene(rt::Ref* sender);
  bool init() override;
  ~MapScene() override;

  void onUpdate(float dt) override;
  void bgmStart();

  void menuAction_title(rt::Ref* sender);
  void menuAction_ranking(rt::Ref* sender);
  void menuAction_option(rt::Ref* sender);
  // The name entry's callback: the menu comes back.
  void setRankingName(void* dialog);
  // The Java side's answer to a ranking name (`result` points at an int: 1 accepted, -1 not).
  void updatedRankingName(void* result);
  void openRanking(const std::string& id);

  // The record of the button for `stage`, or null when the map has none.
  const STAGE* findStage(int stage) const;

  TMXInputLayer* m_pInput = nullptr;
  TMXObject* m_pMap = nullptr;
  AArray<STAGE> m_stages;
  UIDialog* m_pDialog = nullptr;
  int m_nCurrent = 1;
  rt::Menu* m_pMenu = nullptr;
  int m_nState = kIdle;
  int m_nSelect = 0;
  Life* m_pLife = nullptr;

 private:
  // An OK dialog over the map in the map's dialog pictures, not yet added.
  static UIDialog* okDialog(const std::string& text);
  // Starts a new lap when the Meijin stage was won; the text of its dialog, or empty.
  std::string lapCheck();
  bool buildMap();
  void pollStages();
  // Lowers every stage button's flag: presses made while a dialog covered the map, or beyond
  // the first one handled, must not fire later by themselves.
  void dropStagePresses();
  void closeDialog(int nextState);

  // The gauge as it was before "はい", given back when the match cannot be made.
  struct Spent {
    int life = 0;
    int64_t recoverTime = 0;
  } m_spent;
  void removeDialog();
};
