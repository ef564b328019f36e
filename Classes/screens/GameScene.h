#pragma once
// GameScene: the screen a game is played on. It sets up the position, lets the players move in
// turn by taps (a person) or by the search (the computer), takes enclosed pieces Go-style after
// every move of a person, announces check and the result with the telop banners, then asks
// whether to leave and returns to the title. Everything runs in its per-frame update: a main
// state machine, and for the player to move a second one.
//
// Main states: 1 start banner, 2 a turn, 3 end-of-move bookkeeping, 4 check banner, 5 win,
// 6 loss (both from the lower side's view), 7 result shown, 8 leaving, 9 exit dialog, 10 leaving
// once the banner has ended; 11 the record is full (a draw).

#include <string>

#include "engine/board/SyoBan.h"
#include "screens/BaseScene.h"

class SyougiSpriteLayer;
class UIDialog;
class UIBtn;
class SceneFileLayer;
namespace rt {
class Label;
class Sprite;
}  // namespace rt

class GameScene : public BaseScene {
 public:
  // Who won: the lower side, the upper side, or nobody (a draw; also while playing).
  enum Winner { kNoWinner = -1, kLowerWins = 0, kUpperWins = 1 };

  static GameScene* create(int stage);
  static void createScene(rt::Ref* sender);
  bool init(int stage);
  ~GameScene() override;

  void onUpdate(float dt) override;
  void onThink();
  void onUserTurn();
  void onCPUTurn();
  int catchKomaIndex();
  int releaseKoma();
  void bgmStart();
  static void SceneFileCallback(const std::string& name);
  // The computer's move for the player to move, from the search board.
  static int Think(MOVE_TE* move);

  int state = 1;
  int userState = 2;
  SyougiSpriteLayer* view = nullptr;
  UIDialog* dialog = nullptr;
  UIBtn* endButton = nullptr;
  rt::Sprite* restSprite = nullptr;
  int oneTime = -1, totalTime = -1, moveLimit = -1;
  float oneRest = -1, totalRest = -1, moveRest = -1;
  rt::Label* oneLabel = nullptr;
  rt::Label* totalLabel = nullptr;
  rt::Label* moveLabel = nullptr;
  unsigned char released = 0;
  int stage = 0;
  SceneFileLayer* telop = nullptr;  // retained: its sequences report for the whole scene
  int loseReason = 0;
  MOVE_TE te{};
  unsigned char freeMode = 1;

  // Recorded at every ending, so the banner can say who won.
  int winner = kNoWinner;
  rt::Label* winnerLabel = nullptr;
  // The banner's words for `winner`: who won as the players see it.
  const char* winnerText() const;
  rt::Label* thinkingLabel = nullptr;
  // The longest computer move of this scene, in seconds (for notes and tests).
  double longestThink = 0;

 private:
  void playBanner(const char* sound, const char* sequence);
  void openDialog(const char* text);
  void closeDialog(bool animated);
  void removeDialog();
  void endGame(int mainState, int who);
  void captureEnclosed();
  void showWinner();
  void putBack();
  void finishTurnStart();
};
