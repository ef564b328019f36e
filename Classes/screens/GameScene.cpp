#include "screens/GameScene.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "Layer/SyougiSpriteLayer.h"
#include "runtime/math/CMath_ios.h"
#include "base/Log.h"
#include "base/Utility.h"
#include "engine/game/Escape.h"
#include "engine/game/SyoSys.h"
#include "engine/record/Kifu.h"
#include "engine/search/SyoThink.h"
#include "engine/task/RootTask.h"
#include "platform/Device.h"
#include "progression/ComLevel.h"
#include "progression/SaveParam.h"
#include "progression/StageInfo.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Director.h"
#include "runtime/render/Label.h"
#include "runtime/render/Sprite.h"
#include "runtime/store/UserDefaults.h"
#include "screens/GameSetups.h"
#include "screens/SceneFileLayer.h"
#include "screens/Screens.h"
#include "screens/TitleScene.h"
#include "ui/UIBtn.h"
#include "ui/UIDialog.h"

namespace {

const char* const kFont = "rounded-mplus-1c-bold.ttf";
const char* const kMusic = "sound/syougi_game.mp3";
const char* const kPieceSound = "sound/koma.mp3";
const char* const kDialogImage = "ui/dialog.png";
const char* const kButtonImage = "ui/button_green.png";
const rt::Rect kInsets(10, 10, 44, 44);
constexpr float kFade = 0.5f;
constexpr int kNoPosition = 255;

rt::Audio* audio() { return rt::Audio::getInstance(); }
SyoSys* controller() { return SyoSys::s_pInst; }
SyoBan* board() { return controller()->board; }

}  // namespace

GameScene* GameScene::create(int stage) {
  auto* scene = new GameScene();
  if (scene->init(stage)) {
    scene->autorelease();
    return scene;
  }
  delete scene;
  return nullptr;
}

void GameScene::createScene(rt::Ref*) {
  if (GameScene* scene = create(0)) rt::Director::getInstance()->replaceScene(scene);
}

GameScene::~GameScene() {
  if (telop != nullptr) telop->release();
}

bool GameScene::init(int stageNumber) {
  s_bSceneFileEnd = false;
  // 1, 2.
  if (!BaseScene::init(&GameScene::onUpdate)) return false;
  stage = stageNumber;
  audio()->preloadBackgroundMusic(kMusic);
  for (const char* effect :
       {"sound/dialog_open.mp3", "sound/btn_select.mp3", kPieceSound, "sound/telop_win.mp3",
        "sound/telop_lose.mp3", "sound/telop_start.mp3", "sound/telop_oute.mp3"})
    audio()->preloadEffect(effect);
  scheduleOnce([this](float) { bgmStart(); }, 1.0f, "bgmStart");

  // 3, 4. The controller lives under the root task for the rest of the process.
  SaveParam* save = SaveParam::getInstance();
  save->load("battle_type");
  const int battleType = save->get("battle_type");
  RootTask* root = RootTask::Create();
  SyoSys* sys = SyoSys::Create_SyoSys(root);
  if (sys == nullptr) return false;
  sys->m_pNotify = root;

  // 5, 6. A stage of the track (0-20) is played against the computer; -1, from the title,
  // is the free game of the stored battle type.
  freeMode = stageNumber >= 0 && stageNumber < StageInfo::getStageNum() ? 0 : 1;
  if (freeMode && stageNumber != -1) LogLine("GameScene: no stage %d; a free game", stageNumber);
  stage = freeMode ? 0 : stageNumber;
  SyoSys::SetPlayer(0, 0);
  SyoSys::SetPlayer(1, !freeMode || battleType > 2 ? 1 : 0);
  // The search reads the level of entry 1 whichever side it plays.
  if (!freeMode) {
    SyoSys::SetCpuLevel(1, StageComLevel(stage));
  } else if (battleType > 2) {
    SyoSys::SetCpuLevel(1, StoredComLevel());
  }
  g_nTurnCount = 0;
  g_nCurrentTesu = 0;

  // 7. The stone game's stone side holds 254 stones beside those on the board; a stage starts
  // from its init type's arrangement, without stones.
  int setup[SETUP_SIZE];
  int firstPlayer = 0;
  if (freeMode) {
    const int entry =
        battleType == 2 || battleType == 4 ? GAME_SETUP_STONES_LOWER : GAME_SETUP_STONES_UPPER;
    GameSetup(entry, setup);
    if (!SyoSys::SetSituation(setup)) return false;
    firstPlayer = entry == GAME_SETUP_STONES_UPPER ? 1 : 0;
    for (int i = 0; i < 254; ++i) sys->board->GoDaiAdd(STONE_INDEX, firstPlayer);
    SyoSys::SetOddNumberTurn(0);
  } else {
    const int initType = StageInfo::getInitType(stage);
    GameSetup(InitTypeSetupEntry(initType), setup);
    if (!SyoSys::SetSituation(setup)) return false;
    // The side that gives the handicap makes move 1, and the record says so.
    firstPlayer = InitTypeFirstPlayer(initType);
    SyoSys::SetOddNumberTurn(firstPlayer);
  }

  // 8, 9.
  sys->think->SetFallStyle(CMath_ios::rand(-1, 9));
  SyoSys::TimeClear();
  SyoSys::GameStart();

  // 10, 11.
  view = SyougiSpriteLayer::create();
  if (view == nullptr) return false;
  addChild(view);
  view->setBoard(sys->board);
  endButton = UIBtn::create("", 30, "button_end.png", nullptr);
  if (endButton != nullptr) {
    endButton->setPosition(580, 1013);
    view->addChild(endButton, 5);
  }

  // 12. The stage's conditions, which hold for the person.
  if (!freeMode) showConditions();

  // 13. The stone side moves first, or in a stage the side that gives the handicap.
  g_nTurn = firstPlayer;
  view->setTurnText(g_nTurn);
  state = 1;

  // The sign shown in the frame before the computer's search, since nothing redraws during it.
  thinkingLabel = rt::Label::createWithTTF("考え中", kFont, 34);
  thinkingLabel->setTextColor(rt::Color4B(255, 255, 255, 255));
  thinkingLabel->setPosition(g_nTurn ? 520 : 120, g_nTurn ? 1080 : 160);
  thinkingLabel->setVisible(false);
  view->addChild(thinkingLabel, 6);
  winnerLabel = rt::Label::createWithTTF("", kFont, 48);
  winnerLabel->setTextColor(rt::Color4B(255, 255, 255, 255));
  winnerLabel->setPosition(320, 460);
  winnerLabel->setVisible(false);
  addChild(winnerLabel, 30);

  // 14.
  view->updateDaiNumString();
  telop = SceneFileLayer::create(this, "telop", &GameScene::SceneFileCallback);
  if (telop != nullptr) {
    telop->retain();
  } else {
    LogLine("GameScene: no telop banners; the game goes on without them");
  }
  playBanner("sound/telop_start.mp3", "Start");
  return true;
}

void GameScene::bgmStart() { audio()->playBackgroundMusic(kMusic, true); }

void GameScene::SceneFileCallback(const std::string& name) {
  // The result banners go on with a follow-up; its end is the one that counts.
  if (name == "TumiWin" || name == "TumiLose" || name == "TimeUpLose" || name == "NoMoveLose")
    return;
  s_bSceneFileEnd = true;
}

int GameScene::Think(MOVE_TE* move) { return controller()->think->Think(move); }

void GameScene::playBanner(const char* sound, const char* sequence) {
  audio()->playEffect(sound);
  if (telop != nullptr && telop->m_pRoot != nullptr) {
    telop->m_pRoot->setVisible(true);
    telop->play(sequence);
  } else {
    s_bSceneFileEnd = true;  // nothing to wait for
  }
}

void GameScene::openDialog(const char* text) {
  removeDialog();
  dialog = UIDialog::create(kDialogImage, kInsets);
  if (dialog == nullptr) return;
  dialog->createYesNoDialog(text, 30, kButtonImage, kInsets);
  view->addChild(dialog, 20);
}

void GameScene::closeDialog(bool animated) {
  if (dialog != nullptr) dialog->close(animated);
}

void GameScene::removeDialog() {
  if (dialog == nullptr) return;
  dialog->removeFromParent();
  dialog = nullptr;
}

void GameScene::endGame(int mainState, int who) {
  state = mainState;
  winner = who;
}

const char* GameScene::winnerText() const {
  if (winner == kNoWinner) return "";
  // Against the computer the person is the lower side and reads the result as theirs.
  if (g_nPlayer[0] == 0 && g_nPlayer[1] != 0)
    return winner == kLowerWins ? "あなたの勝ち" : "コンピュータの勝ち";
  return winner == kLowerWins ? "下手の勝ち" : "上手の勝ち";
}

void GameScene::showWinner() {
  if (winner == kNoWinner) return;
  winnerLabel->setString(winnerText());
  winnerLabel->setVisible(true);
}

void GameScene::onUpdate(float dt) {
  BaseScene::onUpdate(dt);
  switch (state) {
    case 1:
    case 4:
      if (s_bSceneFileEnd) {
        s_bSceneFileEnd = false;
        // The first turn starts like every other: presses made during the banner are dropped.
        if (state == 1) userState = 0;
        state = 2;
      }
      break;
    case 2: onThink(); break;
    case 3: {
      // The move limit counts the person's moves. The last one allowed may still decide the
      // game: a move that leaves the computer no answer wins on the computer's turn.
      if (moveLimit > 0 && g_nPlayer[g_nTurn] == 0) {
        moveRest -= 1;
        showRests();
        if (moveRest <= 0 && HasLegalEscape(*board(), !g_nTurn)) {
          loseReason = 2;
          endGame(6, g_nTurn ? kLowerWins : kUpperWins);
          break;
        }
      }
      SyoSys::ChangeTurn();
      clockStarted = false;
      if (oneTime >= 0) oneRest = static_cast<float>(oneTime);
      showRests();
      view->setTurnText(g_nTurn);
      // The record holds moves 1 to 1023: a game that gets this far is a draw.
      if (g_nTurnCount >= KIFU_RECORD_MAX) {
        LogLine("move %d: the record is full; the game is drawn", g_nTurnCount);
        playBanner("sound/telop_lose.mp3", "Draw");
        s_bSceneFileEnd = false;
        winner = kNoWinner;
        state = 11;
        break;
      }
      if (SyoSys::IsGameEnd(g_nTurn)) {
        // The player to move attacks the king of the one who just moved: the mover left it.
        endGame(g_nTurn == 0 ? 5 : 6, g_nTurn == 0 ? kLowerWins : kUpperWins);
        break;
      }
      if (SyoSys::IsOute(g_nTurn)) {
        playBanner("sound/telop_oute.mp3", "Oute");
        state = 4;
      } else {
        state = 2;
      }
      userState = 0;
      SyoSys::Copy_Ban2Think();
      LogLine("%s", CKifu::PrintBan());
      te = MOVE_TE{};
      break;
    }
    case 5:
    case 6: {
      audio()->stopBackgroundMusic();
      const char* sequence = "TumiWin";
      if (state == 6)
        sequence = loseReason == 3   ? "TimeUpLose"
                   : loseReason == 2 ? "NoMoveLose"
                   : loseReason == 1 ? "Lose"
                                     : "TumiLose";
      playBanner(state == 5 ? "sound/telop_win.mp3" : "sound/telop_lose.mp3", sequence);
      s_bSceneFileEnd = false;
      if (!freeMode) recordResult(state == 5);
      if (telop == nullptr) s_bSceneFileEnd = true;
      showWinner();
      thinkingLabel->setVisible(false);
      state = 7;
      break;
    }
    case 11:  // the draw banner, then as after a result
      state = 7;
      if (telop == nullptr) s_bSceneFileEnd = true;
      break;
    case 7:
      if (!s_bSceneFileEnd) break;
      if (telop != nullptr && telop->m_pRoot != nullptr) telop->m_pRoot->setVisible(false);
      if (view->isActive(InputBaseLayer::kDown)) {
        openDialog("退出しますか？");
        state = 9;
      }
      break;
    case 9:
      if (dialog == nullptr) {
        state = 7;
        break;
      }
      if (dialog->m_nResult >= 0) {
        state = dialog->m_nResult == 0 ? 10 : 7;
        removeDialog();
        // The tap that answered must not open the dialog again at once.
        view->clearRecord(InputBaseLayer::kDown);
      }
      break;
    case 10:
      if (!s_bSceneFileEnd) break;
      s_bSceneFileEnd = false;
      LogLine("advert: the interstitial is shown on leaving the match");
      state = 8;
      if (freeMode || Screens::createMap == nullptr) {
        if (TitleScene* title = TitleScene::create())
          rt::Director::getInstance()->replaceScene(title, kFade);
      } else if (BaseScene* map = Screens::createMap()) {
        rt::Director::getInstance()->replaceScene(map, kFade);
      }
      break;
    default: break;
  }
}

// The track's counters: a win of the furthest stage opens the next one (the map's lap check
// takes a won Meijin stage to the next lap); every game counts as a win or a loss.
void GameScene::recordResult(bool won) {
  SaveParam* save = SaveParam::getInstance();
  if (won) {
    if (save->get("foword_stage") == stage) {
      save->add("foword_stage", 1);
      save->add("current_stage", 1);
    }
    save->add("win", 1);
  } else {
    save->add("lose", 1);
  }
  save->save();
}

void GameScene::onThink() {
  if (g_nPlayer[g_nTurn] != 0) {
    onCPUTurn();
    return;
  }
  // The person's clock runs from the first frame of the turn (after any check banner) until
  // the move is made, dialogs included; the computer's thinking counts against nobody.
  if (!clockStarted) {
    SyoSys::TimeStart(g_nTurn);
    clockStarted = true;
  }
  const int elapsed = SyoSys::TimeElapsed(g_nTurn);
  if (oneTime >= 0) oneRest = static_cast<float>(oneTime - elapsed);
  if (totalTime >= 0)
    totalRest = static_cast<float>(totalTime - controller()->timeTotal[g_nTurn] - elapsed);
  showRests();
  if ((oneTime >= 0 && oneRest <= 0) || (totalTime >= 0 && totalRest <= 0)) {
    // Whatever the person was doing stops: the held piece goes back, a dialog goes away.
    if (userState == 3 || userState == 5) putBack();
    removeDialog();
    loseReason = 3;
    endGame(6, g_nTurn ? kLowerWins : kUpperWins);
    return;
  }
  onUserTurn();
}

void GameScene::showRests() {
  if (oneLabel != nullptr) oneLabel->setString(ASystem::Utility::sec2String(int(oneRest)));
  if (totalLabel != nullptr) totalLabel->setString(ASystem::Utility::sec2String(int(totalRest)));
  if (moveLabel != nullptr) {
    char text[32];
    std::snprintf(text, sizeof text, "%d手", int(moveRest));
    moveLabel->setString(text);
  }
}

// One row a condition below the lower hand: its caption, then what is left of it. The rests
// start at the limits.
void GameScene::showConditions() {
  oneTime = StageInfo::getOneTime(stage);
  totalTime = StageInfo::getTotalTime(stage);
  moveLimit = StageInfo::getMoveCount(stage);
  oneRest = static_cast<float>(oneTime);
  totalRest = static_cast<float>(totalTime);
  moveRest = static_cast<float>(moveLimit);
  float y = kConditionTop;
  auto row = [&](bool shown, const char* caption, rt::Label** label) -> rt::Sprite* {
    if (!shown) return nullptr;
    rt::Sprite* picture = rt::Sprite::create(caption);
    if (picture != nullptr) {
      picture->setPosition(kCaptionX, y);
      view->addChild(picture, 4);
    }
    *label = rt::Label::createWithTTF("", kFont, 30);
    if (*label != nullptr) {
      (*label)->setTextColor(rt::Color4B(255, 255, 255, 255));
      (*label)->setAnchorPoint(rt::Vec2(0, 0.5f));
      (*label)->setPosition(kConditionX, y);
      view->addChild(*label, 4);
    }
    y -= kConditionStep;
    return picture;
  };
  rt::Sprite* one = row(oneTime >= 0, "str_resttime.png", &oneLabel);
  rt::Sprite* total = row(totalTime >= 0, "str_resttime.png", &totalLabel);
  rt::Sprite* moves = row(moveLimit >= 0, "str_restte.png", &moveLabel);
  restSprite = one != nullptr ? one : total != nullptr ? total : moves;
  showRests();
}

void GameScene::putBack() {
  if (Uty_IsBanIn(te.from) && te.index != STONE_INDEX) {
    MOVE_TE back = te;
    back.to = te.from;
    back.nari = 0;
    back.capIndex = 0;
    back.capType = 0;
    view->setKoma(back);
  }
  te = MOVE_TE{};
  released = 0;
  view->setCursor(0, 0);
}

void GameScene::onUserTurn() {
  switch (userState) {
    case 0: {
      SyoSys::Copy_Ban2Think();
      controller()->think->ThinkClearWork();
      controller()->think->ThinkDataClear(1);
      // A press of the resign button made during a banner, a dialog or the other player's
      // move is not this player's.
      if (endButton != nullptr) endButton->isSelect(true);
      if (SyoSys::IsOute(g_nTurn) && !HasLegalEscape(*board(), g_nTurn)) {
        endGame(6, g_nTurn ? kLowerWins : kUpperWins);
        return;
      }
      userState = 2;
      break;
    }
    case 1:
      if (view->isActive(InputBaseLayer::kUp) || !view->isActive(InputBaseLayer::kDown))
        userState = 2;
      break;
    case 2:
      if (endButton != nullptr && endButton->isSelect(true)) {
        openDialog("投了しますか？");
        userState = 8;
        break;
      }
      if (catchKomaIndex() != 0) {
        view->catchKoma(te.index);
        released = 0;
        int at = te.from;
        if (te.index == STONE_INDEX)
          at = (te.type & UPPER_BIT) ? STONE_SUPPLY_UPPER : STONE_SUPPLY_LOWER;
        view->setCursor(0, at);
        userState = 3;
      }
      break;
    case 3: {
      if (endButton != nullptr && endButton->isSelect(true)) {
        putBack();
        userState = 1;
        openDialog("投了しますか？");
        userState = 8;
        break;
      }
      if (!view->isActive(InputBaseLayer::kDown)) released = 1;
      if (released == 0) break;
      const int r = releaseKoma();
      if (r == 0) break;
      if (r == kNoPosition) {
        putBack();
        userState = 1;
        break;
      }
      view->setCursor(0, 0);
      if (te.index != STONE_INDEX && SyoBan::IsNari(te.type, te.from, r) == 1) {
        openDialog("成りますか？");
        userState = 5;
      } else {
        te.nari = te.index != STONE_INDEX && SyoBan::IsNari(te.type, te.from, r) == 2 ? 1 : 0;
        userState = 6;
      }
      break;
    }
    case 5:
      if (dialog == nullptr) {
        userState = 6;
        break;
      }
      if (dialog->m_nResult >= 0) {
        te.nari = dialog->m_nResult == 0 ? 1 : 0;
        removeDialog();
        view->clearRecord(InputBaseLayer::kDown);
        userState = 6;
      }
      break;
    case 6: {
      // The board has the last word: a move it refuses goes back and the turn goes on.
      if (!SyoSys::Move(te)) {
        LogLine("GameScene: the board refused the move; the piece goes back");
        putBack();
        userState = 1;
        break;
      }
      SyoSys::TimeEnd(g_nTurn);
      audio()->playEffect(kPieceSound);
      view->moveKoma(te);
      captureEnclosed();
      view->updateDaiNumString();
      if (state != 5 && state != 6) userState = 7;
      break;
    }
    case 7:
      if (view->moving <= 0) {
        state = 3;
        view->setCursor(1, te.to);
      }
      break;
    case 8:
      if (dialog == nullptr) {
        userState = 2;
        break;
      }
      if (dialog->m_nResult >= 0) {
        if (dialog->m_nResult == 0) {
          closeDialog(false);
          removeDialog();
          loseReason = 1;
          // The resigning player sees the result before the exit dialog.
          endGame(6, g_nTurn ? kLowerWins : kUpperWins);
        } else {
          closeDialog(true);
          userState = 9;
        }
      }
      break;
    case 9:
      if (dialog == nullptr || dialog->m_nAnim == UIFrame::kClosed) {
        removeDialog();
        view->clearRecord(InputBaseLayer::kDown);
        userState = 2;
      }
      break;
    default: break;
  }
}

// Go's rule after a person's move: groups of pieces with no empty orthogonal neighbour are
// taken into the hand of their owner's opponent. The opponent's pieces go first, so a move
// that encloses both kings wins, and the mover's own groups are judged only after that.
void GameScene::captureEnclosed() {
  SyoBan* b = board();
  const int mover = g_nTurn;
  bool changed = false;
  for (int pass = 0; pass < 2 && state != 5 && state != 6; ++pass) {
    const int victim = pass == 0 ? !mover : mover;
    int dead[256];
    b->UpdateDeadPosition(dead, sizeof dead);
    for (int sq = 0x21; sq <= 0xA9; ++sq) {
      if (!Uty_IsBanIn(sq) || dead[sq] == 0) continue;
      const int code = b->ban[sq];
      if (code == 0 || code == ISHI || Uty_KomaGetPlayerType(code) != victim) continue;
      const int index = b->banInfo[sq] & 0xFF;
      LogLine("pos[%x] type[%d] index[%d]", sq, code, index);
      b->PullOut(sq);
      b->KomaChangePlayer(index);
      b->DaiAdd(index);
      changed = true;
      MOVE_TE shown{};
      shown.to = static_cast<unsigned char>(sq);
      shown.capType = static_cast<unsigned char>(code);
      shown.capIndex = index;
      view->_getKoma(shown);
      if ((code & 0x0F) == OU) {
        const int winnerSide = victim == mover ? !mover : mover;
        // Here 5 and 6 are the mover's win and loss; the winner is recorded either way.
        endGame(victim == mover ? 6 : 5, winnerSide);
        break;
      }
    }
  }
  // The board changed under the attack maps: rebuild them for the rules that read them.
  if (changed) b->KikiCreate();
}

void GameScene::onCPUTurn() {
  switch (userState) {
    case 0:
      // Shown in this frame; the search runs in the next, which nothing can redraw during.
      thinkingLabel->setPosition(g_nTurn ? 520 : 120, g_nTurn ? 1080 : 160);
      thinkingLabel->setVisible(true);
      userState = 2;
      break;
    case 2: {
      controller()->think->ThinkClearWork();
      const auto start = std::chrono::steady_clock::now();
      Think(&te);
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (seconds > longestThink) longestThink = seconds;
      thinkingLabel->setVisible(false);
      userState = 3;
      break;
    }
    case 3:
      if (te.index != 0 && SyoSys::IsRule(te, g_nTurn)) {
        userState = 6;
      } else {
        // No legal move: the computer has lost.
        endGame(5, g_nTurn ? kLowerWins : kUpperWins);
      }
      break;
    case 6:
      if (!SyoSys::Move(te)) {
        endGame(5, g_nTurn ? kLowerWins : kUpperWins);
        break;
      }
      audio()->playEffect(kPieceSound);
      view->moveKoma(te);
      view->updateDaiNumString();
      userState = 7;
      break;
    case 7:
      if (view->moving <= 0) {
        state = 3;
        view->setCursor(1, te.to);
      }
      break;
    default: break;
  }
}

int GameScene::catchKomaIndex() {
  if (!view->isActive(InputBaseLayer::kDown)) return 0;
  const int sq = SyougiSpriteLayer::point2Pos(view->record(InputBaseLayer::kDown).point);
  te = MOVE_TE{};
  if (sq == 0 || !SyoSys::IsCatch(sq, g_nTurn, &te)) {
    te = MOVE_TE{};
    return 0;
  }
  return te.from;
}

int GameScene::releaseKoma() {
  if (!view->isActive(InputBaseLayer::kDown)) return 0;
  const int p = SyougiSpriteLayer::point2Pos(view->record(InputBaseLayer::kDown).point);
  if (p == 0) return 0;
  if (p == te.from) return kNoPosition;
  // Only a board square can receive a piece or a stone; a hand pile's byte is a count.
  if (!Uty_IsBanIn(p)) return 0;
  SyoBan* b = board();
  te.to = static_cast<unsigned char>(p);
  if (te.index != STONE_INDEX && b->IsDeadPosition(p, Uty_IsBanIn(te.from) ? te.from : -1)) {
    return 0;  // a piece may not move into an enclosed spot
  }
  te.capIndex = 0;
  te.capType = 0;
  if (b->ban[p] != 0) {
    te.capIndex = static_cast<int32_t>(b->banInfo[p] & 0xFF);
    te.capType = b->ban[p];
  }
  te.nari = 0;
  if (te.index != STONE_INDEX && SyoBan::IsNari(te.type, te.from, p) == 2) te.nari = 1;
  if (SyoSys::IsRule(te, g_nTurn)) return p;
  const int there = b->ban[p];
  te.capIndex = 0;
  te.capType = 0;
  te.to = 0;
  if (there != 0 && there != ISHI && Uty_KomaGetPlayerType(there) == g_nTurn) return kNoPosition;
  return 0;
}
