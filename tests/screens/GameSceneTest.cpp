// The match screen driven as a player drives it: touches at the points the board view gives
// for each square, frame by frame, with the game board and the view's sprites read back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "Layer/SyougiSpriteLayer.h"
#include "engine/board/Sfen.h"
#include "engine/game/SyoSys.h"
#include "engine/record/Kifu.h"
#include "progression/SaveParam.h"
#include "runtime/render/Label.h"
#include "runtime/render/Sprite.h"
#include "screens/GameScene.h"
#include "screens/SceneFileLayer.h"
#include "screens/TitleScene.h"
#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "ui/UIBtn.h"
#include "ui/UIDialog.h"

namespace {

class GameSceneTest : public AppTest {
 protected:
  GameScene* start(int battleType) {
    SaveParam::getInstance()->set("battle_type", battleType);
    SaveParam::getInstance()->save();
    GameScene* game = GameScene::create(-1);
    EXPECT_NE(game, nullptr);
    if (game == nullptr) return nullptr;
    director().runWithScene(game);
    scene = game;
    return game;
  }
  // Runs frames until the game waits for a move (the start and check banners have ended).
  bool untilTurn(int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (scene->state == 2 && scene->userState == 2) return true;
      frames(1);
    }
    return false;
  }
  bool untilState(int state, int limit = 400) {
    for (int i = 0; i < limit && scene->state != state; ++i) frames(1);
    return scene->state == state;
  }
  void tap(int code) {
    const rt::Vec2 at = SyougiSpriteLayer::pos2Point(code);
    director().getTouchDispatcher().touchBegan(1, at);
    frames(2);
    director().getTouchDispatcher().touchEnded(1, at);
    frames(2);
  }
  void tapAt(rt::Vec2 at) {
    director().getTouchDispatcher().touchBegan(1, at);
    frames(2);
    director().getTouchDispatcher().touchEnded(1, at);
    frames(2);
  }
  // Plays from `from` to `to` by two taps and waits for the next turn.
  void move(int from, int to) {
    tap(from);
    tap(to);
  }
  // A position of the test's own on the running game, with stones where `stones` has 1s and
  // supplies as given; `turn` moves next.
  void layOut(const std::string& sfen, std::initializer_list<int> stones, int lowerSupply,
              int upperSupply, int turn) {
    SFEN_POSITION pos;
    std::string error;
    ASSERT_EQ(SfenRead(sfen, &pos, &error), 1) << error;
    for (int sq : stones) pos.setup[((sq >> 4) - 2) * 9 + (sq & 0x0F) - 1] = ISHI;
    ASSERT_EQ(SyoSys::SetSituation(pos.setup), 1);
    SyoBan* b = SyoSys::s_pInst->board;
    for (int i = 0; i < lowerSupply; ++i) b->GoDaiAdd(STONE_INDEX, 0);
    for (int i = 0; i < upperSupply; ++i) b->GoDaiAdd(STONE_INDEX, 1);
    g_nTurn = turn;
    SyoSys::Copy_Ban2Think();
    scene->view->refresh();
    scene->view->setTurnText(turn);
    scene->view->setCursor(0, 0);
    scene->view->setCursor(1, 0);
    scene->userState = 0;
  }
  SyoBan* board() const { return SyoSys::s_pInst->board; }
  UIDialog* dialog() const { return scene->dialog; }
  void answer(int button) {
    ASSERT_NE(dialog(), nullptr);
    frames(30);  // the dialog opens
    ASSERT_GT(dialog()->m_buttons.m_nNum, button);
    UIBtn* b = dialog()->m_buttons.m_pBuf[button];
    const rt::Size size = b->getContentSize();
    tapAt(b->convertToWorldSpace(rt::Vec2(size.width / 2, size.height / 2)));
  }
  static std::string turnText(GameScene* g) { return g->view->turnLabel->getString(); }

  GameScene* scene = nullptr;
};

TEST_F(GameSceneTest, TheStoneSideHoldsStonesOnItsPiecesSquaresAndMovesFirst) {
  struct Case {
    int battleType, stoneSide;
    const char* turn;
  } cases[] = {{1, 1, "上手番"}, {2, 0, "下手番"}};
  for (const Case& c : cases) {
    GameScene* game = start(c.battleType);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(g_nTurn, c.stoneSide);
    EXPECT_EQ(turnText(game), c.turn);
    EXPECT_EQ(board()->GoDaiCnt(c.stoneSide), 254);
    EXPECT_EQ(board()->GoDaiCnt(!c.stoneSide), 0);
    int stones = 0, pieces = 0;
    for (int sq = 0x21; sq <= 0xA9; ++sq) {
      if (!Uty_IsBanIn(sq)) continue;
      const int v = board()->ban[sq];
      const int even = SyoBan::s_HirateSetup[((sq >> 4) - 2) * 9 + (sq & 0x0F) - 1];
      if (even == 0) {
        EXPECT_EQ(v, 0) << std::hex << sq;
      } else if (Uty_KomaGetPlayerType(even) == c.stoneSide && (even & 0x0F) != OU) {
        EXPECT_EQ(v, ISHI) << std::hex << sq;
        EXPECT_TRUE(game->view->stoneSprite(sq)->isVisible());
        ++stones;
      } else {
        EXPECT_EQ(v, even) << std::hex << sq;
        ++pieces;
      }
    }
    EXPECT_EQ(stones, 19);
    EXPECT_EQ(pieces, 21);
    EXPECT_TRUE(untilTurn()) << "the start banner ends and the stone side's turn begins";
    director().end();
  }
}

TEST_F(GameSceneTest, PiecesArePickedUpPutBackAndStonesPlacedFromTheSupply) {
  start(1);
  ASSERT_TRUE(untilTurn());
  // The upper side places a stone: from its supply onto an empty square.
  tap(STONE_SUPPLY_UPPER);
  EXPECT_EQ(scene->userState, 3);
  tap(0x55);
  ASSERT_TRUE(untilTurn());
  EXPECT_EQ(board()->ban[0x55], ISHI);
  EXPECT_TRUE(scene->view->stoneSprite(0x55)->isVisible());
  EXPECT_EQ(board()->GoDaiCnt(1), 253);
  EXPECT_EQ(g_nTurn, 0);
  EXPECT_EQ(turnText(scene), "下手番");

  // The lower side may not take a stone: its supply is empty.
  tap(STONE_SUPPLY_LOWER);
  EXPECT_EQ(scene->userState, 2);
  // Picked up and tapped again: back on its square, the turn goes on.
  tap(0x87);
  EXPECT_EQ(scene->userState, 3);
  tap(0x87);
  EXPECT_EQ(scene->userState, 2) << "put back";
  EXPECT_EQ(board()->ban[0x87], FU);
  // Picked up, then another own piece tapped: the first goes back and nothing is held.
  tap(0x87);
  tap(0x88);
  EXPECT_EQ(scene->userState, 2);
  EXPECT_EQ(board()->ban[0x87], FU);
  EXPECT_EQ(scene->view->pieceSprite(board()->banInfo[0x87] & 0xFF)->getPosition(),
            SyougiSpriteLayer::pos2Point(0x87));
  // A real move.
  move(0x87, 0x77);
  ASSERT_TRUE(untilTurn());
  EXPECT_EQ(board()->ban[0x77], FU);
  EXPECT_EQ(board()->ban[0x87], 0);
  EXPECT_EQ(g_nTurn, 1);
}

// A lower pawn on 0x55 walled by stones on 0x54, 0x56 and 0x65: an upper stone on 0x45 takes
// A press of the resign button while the start banner runs is not the next player's; a stone
// held over a hand pile or a supply is never put there (their bytes are counts, not pieces).
TEST_F(GameSceneTest, StrayPressesAndTapsOffTheBoardDoNothing) {
  start(1);
  ASSERT_EQ(scene->state, 1);
  const rt::Size size = scene->endButton->getContentSize();
  tapAt(scene->endButton->convertToWorldSpace(rt::Vec2(size.width / 2, size.height / 2)));
  ASSERT_TRUE(untilTurn());
  frames(3);
  EXPECT_EQ(scene->userState, 2) << "no resign dialog for a press made during the banner";
  EXPECT_EQ(dialog(), nullptr);

  tap(STONE_SUPPLY_UPPER);
  ASSERT_EQ(scene->userState, 3);
  for (int code : {0xF1, 0xF7, 0xD1, int(STONE_SUPPLY_LOWER)}) {
    tap(code);
    EXPECT_EQ(scene->userState, 3) << std::hex << code;
  }
  EXPECT_EQ(board()->GoDaiCnt(1), 254);
  tap(0x55);
  ASSERT_TRUE(untilTurn());
  EXPECT_EQ(board()->ban[0x55], ISHI);
}

// its last liberty and the pawn goes to the upper side's hand.
TEST_F(GameSceneTest, AStoneThatClosesTheLastLibertyCapturesTheGroup) {
  start(1);
  ASSERT_TRUE(untilTurn());
  layOut("4k4/9/9/4P4/9/9/9/9/4K4 w - 1", {0x54, 0x56, 0x65}, 0, 10, 1);
  ASSERT_TRUE(untilTurn());
  const int pawn = board()->banInfo[0x55] & 0xFF;
  move(STONE_SUPPLY_UPPER, 0x45);
  ASSERT_TRUE(untilTurn());
  EXPECT_EQ(board()->ban[0x55], 0) << "the enclosed pawn was taken";
  EXPECT_EQ(board()->ban[0xF1], 1) << "into the upper hand";
  EXPECT_EQ(board()->komaType[pawn], FU | UPPER_BIT);
  EXPECT_EQ(scene->view->pieceSprite(pawn)->getPosition(), SyougiSpriteLayer::pos2Point(0xF1));
}

// A piece may not go where its group would have no liberty: a gold dropped into a spot walled
// by stones is refused and stays in hand; a gold whose only way out is the square it leaves may
// step in, since that square is empty after the move.
TEST_F(GameSceneTest, APieceMayNotMoveIntoAnEnclosedSpot) {
  start(1);
  ASSERT_TRUE(untilTurn());
  layOut("4k4/9/9/9/9/9/9/9/4K4 b G 1", {0x64, 0x66, 0x55, 0x75}, 0, 10, 0);
  ASSERT_TRUE(untilTurn());
  tap(0xD5);
  ASSERT_EQ(scene->userState, 3);
  tap(0x65);
  EXPECT_EQ(board()->ban[0x65], 0) << "dropped into a sealed spot";
  EXPECT_EQ(scene->userState, 3) << "the gold is still held";
  tap(0xD5);  // put back

  layOut("4k4/9/9/9/9/4G4/9/9/4K4 b - 1", {0x64, 0x66, 0x55}, 0, 10, 0);
  ASSERT_TRUE(untilTurn());
  move(0x75, 0x65);
  ASSERT_TRUE(untilTurn());
  EXPECT_EQ(board()->ban[0x65], KIN);
}

TEST_F(GameSceneTest, EnclosingTheOpposingKingWins) {
  start(1);
  ASSERT_TRUE(untilTurn());
  // The lower king in the corner 0xA9 with a stone on 0xA8; the upper stone on 0x99 seals it.
  layOut("k8/9/9/9/9/9/9/9/8K w - 1", {0xA8}, 0, 5, 1);
  ASSERT_TRUE(untilTurn());
  move(STONE_SUPPLY_UPPER, 0x99);
  ASSERT_TRUE(untilState(7, 10));
  EXPECT_EQ(scene->winner, GameScene::kUpperWins);
  EXPECT_TRUE(scene->winnerLabel->isVisible());
  EXPECT_EQ(scene->winnerLabel->getString(), "上手の勝ち");
}

TEST_F(GameSceneTest, OneStoneThatEnclosesBothKingsWinsForTheMover) {
  start(1);
  ASSERT_TRUE(untilTurn());
  // Upper king on 0x21 with stones on 0x22 and its only liberty 0x31; the lower king on 0x41
  // with stones on 0x42 and 0x51: the upper stone on 0x31 takes the last liberty of both. The
  // upper's own group (its king) has none either, but the opponent's groups are taken first.
  layOut("k8/9/K8/9/9/9/9/9/9 w - 1", {0x22, 0x32, 0x42, 0x51}, 0, 5, 1);
  ASSERT_TRUE(untilTurn());
  move(STONE_SUPPLY_UPPER, 0x31);
  ASSERT_TRUE(untilState(7, 10));
  EXPECT_EQ(scene->winner, GameScene::kUpperWins);
  EXPECT_EQ(board()->ban[0x21], OU | UPPER_BIT) << "the mover's king stays";
}

// Leaving one's own king attacked is not refused: the next end-of-move check finds the king
// attacked by the player to move, and the mover has lost.
TEST_F(GameSceneTest, LeavingTheOwnKingAttackedLoses) {
  start(1);
  ASSERT_TRUE(untilTurn());
  layOut("4r4/9/9/9/9/9/9/4G4/4K4 b - 1", {}, 0, 10, 0);
  ASSERT_TRUE(untilTurn());
  move(0x95, 0x94);
  ASSERT_TRUE(untilState(7, 10));
  EXPECT_EQ(scene->winner, GameScene::kUpperWins);
}

TEST_F(GameSceneTest, ACheckedPlayerWithNoEscapeLosesAtTheStartOfTheTurn) {
  start(2);  // the lower side has the stones; the upper moves pieces
  ASSERT_TRUE(untilTurn());
  // The lower king in the corner checked by a far rook, its squares held by a gold, no stone.
  layOut("4k4/9/9/9/9/9/1g7/9/K7r b - 1", {}, 0, 0, 0);
  for (int i = 0; i < 10 && scene->state != 7; ++i) frames(1);
  EXPECT_EQ(scene->state, 7);
  EXPECT_EQ(scene->winner, GameScene::kUpperWins);

  // With a stone in the supply the same player blocks the rook and plays on.
  director().end();
  start(2);
  ASSERT_TRUE(untilTurn());
  layOut("4k4/9/9/9/9/9/1g7/9/K7r b - 1", {}, 1, 0, 0);
  frames(3);
  EXPECT_EQ(scene->state, 2);
  EXPECT_EQ(scene->userState, 2);
}

TEST_F(GameSceneTest, ResigningShowsTheResultThenTheExitDialogLeadsToTheTitle) {
  start(1);
  ASSERT_TRUE(untilTurn());
  ASSERT_NE(scene->endButton, nullptr);
  const rt::Size size = scene->endButton->getContentSize();
  tapAt(scene->endButton->convertToWorldSpace(rt::Vec2(size.width / 2, size.height / 2)));
  ASSERT_EQ(scene->userState, 8);
  ASSERT_NE(dialog(), nullptr);
  answer(1);  // "no": the game goes on
  for (int i = 0; i < 30 && scene->userState != 2; ++i) frames(1);
  EXPECT_EQ(scene->userState, 2);
  EXPECT_EQ(dialog(), nullptr);

  tapAt(scene->endButton->convertToWorldSpace(rt::Vec2(size.width / 2, size.height / 2)));
  answer(0);  // "yes"
  EXPECT_EQ(scene->loseReason, 1);
  ASSERT_TRUE(untilState(7, 5));
  EXPECT_EQ(scene->winner, GameScene::kLowerWins) << "the upper side resigned";
  frames(200);  // the "Lose" banner runs to its end
  EXPECT_TRUE(s_bSceneFileEnd);
  tap(0x55);
  ASSERT_EQ(scene->state, 9);
  answer(1);  // stay
  EXPECT_EQ(scene->state, 7);
  tap(0x55);
  ASSERT_EQ(scene->state, 9);
  answer(0);  // leave
  frames(40);
  EXPECT_NE(dynamic_cast<TitleScene*>(director().getRunningScene()), nullptr);
}

TEST_F(GameSceneTest, AGameThatReachesTheEndOfTheRecordIsADraw) {
  start(1);
  ASSERT_TRUE(untilTurn());
  g_nTurnCount = KIFU_RECORD_MAX - 1;  // move 1023 is the last the record holds
  move(STONE_SUPPLY_UPPER, 0x55);
  ASSERT_TRUE(untilState(7, 10));
  EXPECT_EQ(scene->winner, GameScene::kNoWinner);
  EXPECT_EQ(board()->ban[0x55], ISHI);
}

TEST_F(GameSceneTest, TheStartBannerReportsItsEndFramesAfterTheScenesCreation) {
  LogCapture quiet;
  start(1);
  ASSERT_NE(scene->telop, nullptr);
  EXPECT_EQ(scene->telop->getParent(), nullptr) << "only the file's root is in the scene";
  EXPECT_FALSE(s_bSceneFileEnd);
  frames(30);
  EXPECT_FALSE(s_bSceneFileEnd);
  EXPECT_EQ(scene->state, 1);
  EXPECT_TRUE(untilTurn());
}

// Screenshots of the match to be looked at: the start banner, stones taking a group, the
// promotion dialog, the check banner, a result with its winner and the thinking sign.
TEST_F(GameSceneTest, Screenshots) {
  std::filesystem::create_directories(std::filesystem::path(shotPath("x")).parent_path());
  auto shot = [](const char* name) {
    EXPECT_TRUE(director().saveScreenshot(shotPath(name))) << name;
  };
  start(1);
  frames(40);
  shot("match_start.png");
  ASSERT_TRUE(untilTurn());

  layOut("4k4/9/9/4P4/9/9/9/9/4K4 w - 1", {0x54, 0x56, 0x65, 0x33, 0x37}, 0, 10, 1);
  ASSERT_TRUE(untilTurn());
  move(STONE_SUPPLY_UPPER, 0x45);
  ASSERT_TRUE(untilTurn());
  frames(10);
  shot("match_enclosure.png");

  layOut("9/2k6/9/2S6/9/9/9/9/4K4 b - 1", {}, 0, 10, 0);
  ASSERT_TRUE(untilTurn());
  tap(0x53);
  tap(0x43);
  ASSERT_EQ(scene->userState, 5);
  frames(30);
  shot("match_promotion.png");
  answer(0);
  for (int i = 0; i < 200 && scene->state != 4; ++i) frames(1);
  ASSERT_EQ(scene->state, 4) << "the promoted silver checks";
  frames(30);
  shot("match_check.png");

  layOut("k8/9/9/9/9/9/9/9/8K w - 1", {0xA8}, 0, 5, 1);
  ASSERT_TRUE(untilTurn());
  move(STONE_SUPPLY_UPPER, 0x99);
  ASSERT_TRUE(untilState(7, 10));
  frames(60);
  shot("match_result.png");
  frames(60);
  shot("match_result_after.png");

  director().end();
  SaveParam::getInstance()->set("com_level", 2);
  start(4);
  ASSERT_TRUE(untilTurn());
  move(STONE_SUPPLY_LOWER, 0x55);
  for (int i = 0; i < 20 && !scene->thinkingLabel->isVisible(); ++i) frames(1);
  ASSERT_TRUE(scene->thinkingLabel->isVisible());
  shot("match_thinking.png");
}

// A window of another shape: SDL clicks, press and release in one frame, pick up and put down
// pieces through the letterbox.
class GameInAWideWindow : public GameSceneTest {
 protected:
  SDL_Point windowSize() const override { return {900, 700}; }
  void click(int code) {
    const rt::Vec2 at = director().convertDesignToWindow(SyougiSpriteLayer::pos2Point(code));
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = int(at.x);
      e.button.y = int(at.y);
      e.button.windowID = SDL_GetWindowID(director().getWindow());
      SDL_PushEvent(&e);
    }
    frames(3);
  }
};

TEST_F(GameInAWideWindow, MouseClicksMovePieces) {
  start(2);  // the lower side has the stones and moves first
  ASSERT_TRUE(untilTurn());
  click(STONE_SUPPLY_LOWER);
  click(0x55);
  ASSERT_TRUE(untilTurn());
  EXPECT_EQ(board()->ban[0x55], ISHI);
  click(0x43);
  click(0x53);
  ASSERT_TRUE(untilTurn());
  EXPECT_EQ(board()->ban[0x53], FU | UPPER_BIT);
}

}  // namespace
