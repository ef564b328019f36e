// Games of the stage track, the person played through taps: the start of every stage, the
// computer's level by stage and lap, the conditions counted on an injected clock, and the
// counters and the return to the map after a win or a loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Layer/SyougiSpriteLayer.h"
#include "base/MersenneTwister.h"
#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"
#include "engine/game/SyoSys.h"
#include "engine/record/Kifu.h"
#include "engine/search/SyoThink.h"
#include "progression/SaveParam.h"
#include "progression/StageInfo.h"
#include "runtime/render/Label.h"
#include "screens/GameScene.h"
#include "screens/GameSetups.h"
#include "screens/MapScene.h"
#include "screens/SceneFileLayer.h"
#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "ui/UIBtn.h"
#include "ui/UIDialog.h"

namespace {

int64_t s_now = 1000000;
int64_t FakeClock() { return s_now; }

class StageGameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    savedClock_ = SyoSys::s_pWallClock;
    SyoSys::s_pWallClock = FakeClock;
    // The map's tutorials are behind us; the track stands at `forward`.
    track(1, 0);
  }
  void TearDown() override {
    SyoSys::s_pWallClock = savedClock_;
    AppTest::TearDown();
  }
  static void track(int forward, int laps) {
    SaveParam* save = SaveParam::getInstance();
    save->set("tutorial", 2);
    save->set("foword_stage", forward);
    save->set("current_stage", forward);
    save->set("level", laps);
    save->set("life", 5);
    save->save();
  }

  GameScene* start(int stage) {
    GameScene* game = GameScene::create(stage);
    EXPECT_NE(game, nullptr);
    if (game == nullptr) return nullptr;
    director().runWithScene(game);
    scene = game;
    pending_ = -1;  // a move the last game's computer never made
    return game;
  }
  // Frames until the person may move; the computer's turns in between are played, and each of
  // its moves is checked against the legal moves of the position it saw.
  bool untilPersonTurn(int limit = 3000, bool endIsFailure = true) {
    for (int i = 0; i < limit; ++i) {
      if (scene->state != 2 && scene->state != 1 && scene->state != 3 && scene->state != 4) {
        if (endIsFailure)
          ADD_FAILURE() << "the game ended in state " << scene->state << ", lose reason "
                        << scene->loseReason;
        return false;
      }
      if (scene->state == 2 && g_nPlayer[g_nTurn] == 0 && scene->userState == 2) return true;
      watchComputer();
      frames(1);
    }
    return false;
  }
  void watchComputer() {
    if (pending_ >= 0 && g_nTurnCount > pending_) {
      const MOVE_TE played = g_KifuWork[pending_].move;
      std::vector<MOVE_TE> legal(MOVE_LIST_MAX);
      legal.resize(LegalMoveAll(before_.get(), legal.data(), 1, PERFT_EXACT_RULES));
      const bool found = std::any_of(legal.begin(), legal.end(), [&](const MOVE_TE& m) {
        return m.from == played.from && m.to == played.to && m.nari == played.nari;
      });
      EXPECT_TRUE(found) << "computer move " << pending_;
      ++computerMoves;
      pending_ = -1;
    }
    if (scene->state == 2 && g_nPlayer[g_nTurn] != 0 && scene->userState == 0 && pending_ < 0) {
      before_ = std::make_unique<SyoBan>(*SyoSys::s_pInst->board);
      before_->KikiCreate();
      pending_ = g_nTurnCount;  // its move is recorded under this number
      // The computer's thinking counts against nobody, however long it takes.
      s_now += 500;
    }
  }
  bool untilState(int state, int limit = 600) {
    for (int i = 0; i < limit && scene->state != state; ++i) {
      watchComputer();
      frames(1);
    }
    return scene->state == state;
  }
  void tapAt(rt::Vec2 at) {
    director().getTouchDispatcher().touchBegan(1, at);
    frames(2);
    director().getTouchDispatcher().touchEnded(1, at);
    frames(2);
  }
  void tap(int code) { tapAt(SyougiSpriteLayer::pos2Point(code)); }
  void answer(UIDialog* dialog, int button) {
    ASSERT_NE(dialog, nullptr);
    frames(30);
    UIBtn* b = dialog->m_buttons.m_pBuf[button];
    const rt::Size size = b->getContentSize();
    tapAt(b->convertToWorldSpace(rt::Vec2(size.width / 2, size.height / 2)));
  }
  // A legal move of the person, at random, played by two taps (promoting when asked).
  void personMoves(MtState* rng) {
    auto scratch = std::make_unique<SyoBan>(*SyoSys::s_pInst->board);
    scratch->KikiCreate();
    std::vector<MOVE_TE> moves(MOVE_LIST_MAX);
    moves.resize(LegalMoveAll(scratch.get(), moves.data(), 0, PERFT_EXACT_RULES));
    ASSERT_FALSE(moves.empty());
    const MOVE_TE m = moves[NextIntEx_r(rng, static_cast<int>(moves.size()))];
    tap(m.from);
    tap(m.to);
    if (scene->userState == 5) answer(scene->dialog, 0);
  }
  // The person's move as the search at the computer's level would play it, by the same taps;
  // a random legal move when the search has none.
  void engineMoves(MtState* rng) {
    SyoSys::Copy_Ban2Think();
    SyoSys::s_pInst->think->ThinkClearWork();
    MOVE_TE m{};
    GameScene::Think(&m);
    if (m.index == 0 || !SyoSys::IsRule(m, 0)) {
      personMoves(rng);
      return;
    }
    tap(m.from);
    tap(m.to);
    if (scene->userState == 5) answer(scene->dialog, m.nari ? 0 : 1);
  }
  // A position of the test's own on the running stage game, the person to move.
  void layOut(const std::string& sfen) {
    SFEN_POSITION pos;
    std::string error;
    ASSERT_EQ(SfenRead(sfen, &pos, &error), 1) << error;
    ASSERT_EQ(SyoSys::SetSituation(pos.setup), 1);
    g_nTurn = 0;
    SyoSys::Copy_Ban2Think();
    scene->view->refresh();
    scene->view->setTurnText(0);
    scene->userState = 0;
  }
  // The result shown, a tap opens the exit dialog, yes leaves the game.
  void leave() {
    for (int i = 0; i < 600 && !s_bSceneFileEnd; ++i) frames(1);
    tap(0x55);
    ASSERT_EQ(scene->state, 9);
    answer(scene->dialog, 0);
    frames(60);  // the banner's end and the fade
  }
  MapScene* runningMap() { return dynamic_cast<MapScene*>(director().getRunningScene()); }

  GameScene* scene = nullptr;
  int computerMoves = 0;

 private:
  SyoSys::WallClock savedClock_ = nullptr;
  std::unique_ptr<SyoBan> before_;
  int pending_ = -1;
};

// Each stage starts from its init type's arrangement without stones, the side that gives the
// handicap to move, the computer on the upper side at the stage's level plus the laps run.
TEST_F(StageGameTest, EveryStageStartsFromItsArrangementAgainstTheComputerAtItsLevel) {
  LogCapture quiet;
  for (int laps : {0, 2}) {
    track(1, laps);
    for (int stage = 0; stage < StageInfo::getStageNum(); ++stage) {
      GameScene* game = start(stage);
      ASSERT_NE(game, nullptr);
      EXPECT_EQ(game->freeMode, 0);
      EXPECT_EQ(game->stage, stage);
      const int type = StageInfo::getInitType(stage);
      int setup[SETUP_SIZE];
      GameSetup(InitTypeSetupEntry(type), setup);
      SyoBan* b = SyoSys::s_pInst->board;
      for (int i = 0; i < 81; ++i)
        EXPECT_EQ(b->ban[((i / 9) + 2) * 16 + i % 9 + 1], setup[i]) << "stage " << stage;
      EXPECT_EQ(b->GoDaiCnt(0) + b->GoDaiCnt(1), 0) << "no stones in a stage game";
      EXPECT_EQ(g_nTurn, type < 9 ? 1 : 0) << "stage " << stage;
      EXPECT_EQ(g_Sente, g_nTurn) << "the record's first mover";
      EXPECT_EQ(g_nPlayer[0], 0);
      EXPECT_EQ(g_nPlayer[1], 1);
      EXPECT_EQ(SyoSys::s_pInst->think->cpuLevel[1],
                std::min(4, StageInfo::getCPULevel(stage) + laps))
          << "stage " << stage << " lap " << laps;
      // A label for every condition the stage has.
      EXPECT_EQ(game->oneLabel != nullptr, StageInfo::getOneTime(stage) > 0) << stage;
      EXPECT_EQ(game->totalLabel != nullptr, StageInfo::getTotalTime(stage) > 0) << stage;
      EXPECT_EQ(game->moveLabel != nullptr, StageInfo::getMoveCount(stage) > 0) << stage;
      EXPECT_EQ(game->restSprite != nullptr, StageInfo::getOneTime(stage) > 0 ||
                                                 StageInfo::getTotalTime(stage) > 0 ||
                                                 StageInfo::getMoveCount(stage) > 0);
      director().end();
    }
  }
  // The title's game and a number that is no stage are free games.
  for (int stage : {-1, 21}) {
    GameScene* game = start(stage);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->freeMode, 1) << stage;
    EXPECT_EQ(game->oneLabel, nullptr);
    director().end();
  }
}

// Stage 4 ("7級", 30 s a move): the computer moves first; the person's clock counts only the
// person's own turn, and a move that takes 30 s loses on time.
TEST_F(StageGameTest, APerMoveLimitThatRunsOutLosesOnTime) {
  LogCapture log;
  GameScene* game = start(4);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(untilPersonTurn());
  EXPECT_EQ(game->oneLabel->getString(), "0:30") << "the computer's 500 s were not counted";
  MtState rng;
  InitMt_r(&rng, 4);
  s_now += 12;
  frames(1);
  EXPECT_EQ(game->oneLabel->getString(), "0:18");
  personMoves(&rng);
  ASSERT_TRUE(untilPersonTurn());
  EXPECT_EQ(game->oneLabel->getString(), "0:30") << "each move has its own 30 s";
  s_now += 29;
  frames(3);
  EXPECT_EQ(game->state, 2) << "one second left";
  EXPECT_EQ(game->oneLabel->getString(), "0:01");
  // The time runs out while the person thinks of resigning: the dialog goes with the game.
  tapAt(game->endButton->convertToWorldSpace(rt::Vec2(
      game->endButton->getContentSize().width / 2, game->endButton->getContentSize().height / 2)));
  ASSERT_NE(game->dialog, nullptr);
  s_now += 1;
  ASSERT_TRUE(untilState(7, 5));
  EXPECT_EQ(game->dialog, nullptr);
  EXPECT_EQ(game->loseReason, 3);
  EXPECT_EQ(game->winnerLabel->getString(), "コンピュータの勝ち");
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "SceneFileLayer::play(TimeUpLose)"),
            log.lines.end());
  EXPECT_EQ(stored("lose"), 1);
  EXPECT_EQ(stored("win"), 0);
  EXPECT_EQ(stored("foword_stage"), 1);
  EXPECT_GE(computerMoves, 2);
  leave();
  EXPECT_NE(runningMap(), nullptr) << "a track game returns to the map";
}

// Stage 3 ("8級", 10:00 in all): the total is what the person's moves took together.
TEST_F(StageGameTest, TheTotalTimeAddsUpThePersonsMovesAndRunsOut) {
  LogCapture quiet;
  GameScene* game = start(3);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(untilPersonTurn());
  EXPECT_EQ(game->totalLabel->getString(), "10:00");
  MtState rng;
  InitMt_r(&rng, 3);
  s_now += 100;
  personMoves(&rng);
  ASSERT_TRUE(untilPersonTurn());
  EXPECT_EQ(game->totalLabel->getString(), "8:20");
  s_now += 499;
  frames(2);
  EXPECT_EQ(game->totalLabel->getString(), "0:01");
  EXPECT_EQ(game->state, 2);
  s_now += 1;
  ASSERT_TRUE(untilState(7, 5));
  EXPECT_EQ(game->loseReason, 3);
  EXPECT_EQ(stored("lose"), 1);
}

// The move limit counts the person's moves only. Reaching it loses, unless the last move
// allowed leaves the computer without an answer.
TEST_F(StageGameTest, TheMoveLimitCountsThePersonsMovesAndLosesWhenReached) {
  LogCapture log;
  GameScene* game = start(2);  // "9級": 100 moves, the computer gives eight pieces and starts
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(untilPersonTurn());
  EXPECT_EQ(game->moveLabel->getString(), "100手") << "the computer's first move is not counted";
  MtState rng;
  InitMt_r(&rng, 2);
  personMoves(&rng);
  ASSERT_TRUE(untilPersonTurn());
  EXPECT_EQ(game->moveLabel->getString(), "99手");
  game->moveRest = 1;  // as if 99 moves were played
  personMoves(&rng);
  ASSERT_TRUE(untilState(7, 20));
  EXPECT_EQ(game->loseReason, 2);
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "SceneFileLayer::play(NoMoveLose)"),
            log.lines.end());
  EXPECT_EQ(stored("lose"), 1);
  director().end();

  // The last move allowed mates: a win.
  game = start(2);
  ASSERT_TRUE(untilPersonTurn());
  layOut("4k4/9/4G4/9/9/9/9/9/4K4 b G 1");
  game->moveRest = 1;
  ASSERT_TRUE(untilPersonTurn());
  tap(0xD5);
  tap(0x35);
  ASSERT_TRUE(untilState(7));
  EXPECT_EQ(game->winner, GameScene::kLowerWins);
  EXPECT_EQ(game->winnerLabel->getString(), "あなたの勝ち");
  EXPECT_EQ(stored("win"), 1);
  EXPECT_EQ(stored("lose"), 1);
}

// A win of the furthest stage opens the next one on the map; a win of a stage already cleared
// counts the win only; a resignation counts a loss; every game returns to the map.
TEST_F(StageGameTest, WinsAndLossesAreCountedAndTheMapShowsTheNextStage) {
  LogCapture quiet;
  struct Case {
    int forward, stage;
    bool win;
    int forwardAfter;
  } const cases[] = {{1, 1, true, 2}, {5, 3, true, 5}, {5, 5, false, 5}};
  int wins = 0, losses = 0;
  for (const Case& c : cases) {
    track(c.forward, 0);
    GameScene* game = start(c.stage);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(untilPersonTurn());
    if (c.win) {
      layOut("4k4/9/4G4/9/9/9/9/9/4K4 b G 1");  // G*5b mates
      ASSERT_TRUE(untilPersonTurn());
      tap(0xD5);
      tap(0x35);
      ++wins;
    } else {
      tapAt(game->endButton->convertToWorldSpace(
          rt::Vec2(game->endButton->getContentSize().width / 2,
                   game->endButton->getContentSize().height / 2)));
      answer(game->dialog, 0);
      ++losses;
    }
    ASSERT_TRUE(untilState(7)) << "stage " << c.stage;
    EXPECT_EQ(game->winner, c.win ? GameScene::kLowerWins : GameScene::kUpperWins);
    EXPECT_EQ(stored("foword_stage"), c.forwardAfter) << "stage " << c.stage;
    EXPECT_EQ(stored("current_stage"), c.forwardAfter);
    EXPECT_EQ(stored("win"), wins);
    EXPECT_EQ(stored("lose"), losses);
    leave();
    MapScene* map = runningMap();
    ASSERT_NE(map, nullptr) << "stage " << c.stage;
    EXPECT_EQ(map->m_nCurrent, c.forwardAfter);
    const MapScene::STAGE* next = map->findStage(c.forwardAfter);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->state, MapScene::kCurrent);
    if (const MapScene::STAGE* beyond = map->findStage(c.forwardAfter + 1))
      EXPECT_EQ(beyond->state, MapScene::kLocked);
    director().end();
  }
}

// Winning the Meijin stage completes the lap: the map starts the next one, whose computer plays
// one level higher, never above 4.
TEST_F(StageGameTest, WinningMeijinStartsTheNextLapOneLevelStronger) {
  LogCapture quiet;
  track(20, 0);
  GameScene* game = start(20);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(SyoSys::s_pInst->think->cpuLevel[1], 4);
  ASSERT_TRUE(untilPersonTurn());  // the person gives nine pieces and moves first
  layOut("4k4/9/4G4/9/9/9/9/9/4K4 b G 1");
  ASSERT_TRUE(untilPersonTurn());
  tap(0xD5);
  tap(0x35);
  ASSERT_TRUE(untilState(7));
  EXPECT_EQ(stored("foword_stage"), 21);
  leave();
  MapScene* map = runningMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(stored("level"), 1) << "the lap check ran";
  EXPECT_EQ(stored("foword_stage"), 1);
  EXPECT_EQ(map->m_nCurrent, 1);
  director().end();

  struct Case {
    int stage, level;
  } const nextLap[] = {{1, 2}, {5, 3}, {10, 4}, {15, 4}};
  for (const Case& c : nextLap) {
    ASSERT_NE(start(c.stage), nullptr);
    EXPECT_EQ(SyoSys::s_pInst->think->cpuLevel[1], c.level) << "stage " << c.stage;
    director().end();
  }
}

// Screenshots to be looked at: a stage of a piece handicap with its conditions below the
// lower hand, and the map after that stage was won, the next stage current.
TEST_F(StageGameTest, Screenshots) {
  LogCapture quiet;
  std::filesystem::create_directories(std::filesystem::path(shotPath("x")).parent_path());
  track(6, 0);
  GameScene* game = start(6);  // "5級": rook and lance, 30 s a move, 100 moves
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(untilPersonTurn());
  s_now += 7;
  frames(20);
  EXPECT_TRUE(director().saveScreenshot(shotPath("stage_conditions.png")));
  layOut("4k4/9/4G4/9/9/9/9/9/4K4 b G 1");
  ASSERT_TRUE(untilPersonTurn());
  tap(0xD5);
  tap(0x35);
  ASSERT_TRUE(untilState(7));
  for (int i = 0; i < 600 && !s_bSceneFileEnd; ++i) frames(1);
  EXPECT_TRUE(director().saveScreenshot(shotPath("stage_won.png")));
  leave();
  ASSERT_NE(runningMap(), nullptr);
  frames(60);
  EXPECT_TRUE(director().saveScreenshot(shotPath("map_after_clear.png")));
}

// Whole stage games at every computer level, the person playing the search's moves: every
// computer move is checked, and the longest one is printed. Long at levels 3 and 4: run with
// scripts/long-tests.sh.
TEST_F(StageGameTest, DISABLED_WholeStageGamesAtEveryLevel) {
  LogCapture quiet;
  // One stage a level: practice (0), 7th kyu (1), 2nd kyu (2), 1st dan (3), Meijin (4).
  const int stages[] = {0, 4, 9, 11, 20};
  for (int level = 0; level <= 4; ++level) {
    track(1, 0);
    GameScene* game = start(stages[level]);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(SyoSys::s_pInst->think->cpuLevel[1], level);
    MtState rng;
    InitMt_r(&rng, 500 + level);
    computerMoves = 0;
    int personMovesMade = 0;
    while (personMovesMade < 100 && untilPersonTurn(20000, false)) {
      // The injected clock stands still on the person's turns: no time limit runs out.
      engineMoves(&rng);
      ++personMovesMade;
    }
    for (int i = 0; i < 3000 && (game->state == 2 || game->state == 3 || game->state == 4); ++i) {
      watchComputer();
      frames(1);
    }
    std::printf("level %d (stage %d): %d computer moves, longest %.3f s, ended in state %d\n",
                level, stages[level], computerMoves, game->longestThink, game->state);
    EXPECT_GT(computerMoves, 0);
    director().end();
  }
}

}  // namespace
