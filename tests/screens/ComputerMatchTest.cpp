// Whole games against the computer, the person played by a random but legal hand through the
// same taps a player makes. Every computer move is checked against the legal moves of the
// position it was played in. Levels 3 and 4 take long: they run with scripts/long-tests.sh.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Layer/SyougiSpriteLayer.h"
#include "base/MersenneTwister.h"
#include "engine/board/Perft.h"
#include "engine/game/SyoSys.h"
#include "engine/record/Kifu.h"
#include "engine/search/SyoThink.h"
#include "progression/SaveParam.h"
#include "screens/GameScene.h"
#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "ui/UIDialog.h"

namespace {

struct Outcome {
  int plies = 0;
  int computerMoves = 0;
  bool ended = false;
  double longest = 0;
};

class ComputerMatch : public AppTest {
 protected:
  void tap(int code) {
    const rt::Vec2 at = SyougiSpriteLayer::pos2Point(code);
    director().getTouchDispatcher().touchBegan(1, at);
    frames(2);
    director().getTouchDispatcher().touchEnded(1, at);
    frames(2);
  }

  // A legal move of the person: a move or drop under the exact rules, or a stone on an empty
  // square the rules accept, chosen at random.
  MOVE_TE personMove(MtState* rng) {
    SyoBan* board = SyoSys::s_pInst->board;
    auto scratch = std::make_unique<SyoBan>(*board);
    scratch->KikiCreate();
    std::vector<MOVE_TE> moves(MOVE_LIST_MAX);
    moves.resize(LegalMoveAll(scratch.get(), moves.data(), g_nTurn, PERFT_EXACT_RULES));
    if (board->GoDaiCnt(g_nTurn) > 0) {
      // Never beside the own king: a stone there can seal it, which a player would not do.
      const int king = board->komaPos[board->ouIndex[g_nTurn] & 0x3F];
      for (int sq = 0x21; sq <= 0xA9; ++sq) {
        if (!Uty_IsBanIn(sq) || board->ban[sq] != 0) continue;
        if (sq == king - 16 || sq == king + 16 || sq == king - 1 || sq == king + 1) continue;
        MOVE_TE stone{};
        stone.from = g_nTurn ? STONE_SUPPLY_UPPER : STONE_SUPPLY_LOWER;
        stone.to = static_cast<unsigned char>(sq);
        stone.index = STONE_INDEX;
        stone.type = static_cast<unsigned char>(ISHI | (g_nTurn ? UPPER_BIT : 0));
        if (!scratch->IsOuteAfter(stone, g_nTurn)) moves.push_back(stone);
      }
    }
    if (moves.empty()) return MOVE_TE{};
    return moves[NextIntEx_r(rng, static_cast<int>(moves.size()))];
  }

  Outcome play(int battleType, int level, int plyLimit, unsigned seed) {
    SaveParam::getInstance()->set("battle_type", battleType);
    SaveParam::getInstance()->set("com_level", level);
    SaveParam::getInstance()->save();
    GameScene* game = GameScene::create(-1);
    EXPECT_NE(game, nullptr);
    Outcome out;
    if (game == nullptr) return out;
    director().runWithScene(game);
    EXPECT_EQ(SyoSys::s_pInst->think->cpuLevel[1], level);
    MtState rng;
    InitMt_r(&rng, seed);

    std::unique_ptr<SyoBan> before;
    int pending = -1;  // the record number of the computer's move being searched
    int refused = 0;
    for (int frame = 0; frame < 200000 && out.plies < plyLimit; ++frame) {
      if (game->state == 7) {
        out.ended = true;
        break;
      }
      if (pending > 0 && g_nTurnCount > pending) {
        // The move the computer played, among the legal moves of the position it saw.
        const MOVE_TE played = g_KifuWork[pending].move;
        std::vector<MOVE_TE> legal(MOVE_LIST_MAX);
        legal.resize(LegalMoveAll(before.get(), legal.data(), !g_nTurn, PERFT_EXACT_RULES));
        bool found = false;
        for (const MOVE_TE& m : legal)
          found |= m.from == played.from && m.to == played.to && m.nari == played.nari;
        EXPECT_TRUE(found) << "move " << pending << " from " << std::hex << int(played.from)
                           << " to " << int(played.to);
        EXPECT_NE(played.index, STONE_INDEX) << "the computer never places stones";
        ++out.computerMoves;
        pending = -1;
      }
      if (game->state == 2 && g_nPlayer[g_nTurn] != 0 && game->userState == 0 && pending < 0) {
        before = std::make_unique<SyoBan>(*SyoSys::s_pInst->board);
        before->KikiCreate();
        pending = g_nTurnCount;
        ++out.plies;
      }
      if (game->state == 2 && g_nPlayer[g_nTurn] == 0 && game->userState == 2) {
        MOVE_TE m = personMove(&rng);
        if (m.to == 0) break;  // no legal move and not in check: nothing more to play
        tap(m.from);
        tap(m.to);
        if (game->userState == 3) {
          // Refused by the stone game's own rule (no piece into an enclosed spot), which the
          // rules of shogi do not know: put it back and choose again.
          tap(m.from);
          if (++refused > 1000) break;
          continue;
        }
        ++out.plies;
        if (game->userState == 5 && game->dialog != nullptr) game->dialog->m_nResult = 0;
        continue;
      }
      frames(1);
    }
    out.longest = game->longestThink;
    std::printf("battle type %d level %d: %d plies, %d computer moves, %s, longest move %.3f s\n",
                battleType, level, out.plies, out.computerMoves, out.ended ? "ended" : "limit",
                out.longest);
    director().end();
    return out;
  }
};

TEST_F(ComputerMatch, TheComputerPlaysThePiecesAtLevelsZeroToTwo) {
  LogCapture quiet;
  for (int level = 0; level <= 2; ++level) {
    Outcome out = play(4, level, 60, 100 + level);
    EXPECT_GT(out.computerMoves, 3) << "level " << level;
  }
}

TEST_F(ComputerMatch, TheComputerOnTheStoneSideMovesItsKingAndWhatItTook) {
  LogCapture quiet;
  for (unsigned seed : {7u, 8u}) {
    Outcome out = play(3, 2, 60, seed);
    EXPECT_GE(out.computerMoves, 1);
  }
}

TEST_F(ComputerMatch, DISABLED_WholeGamesAtEveryLevel) {
  LogCapture quiet;
  for (int level = 0; level <= 4; ++level) play(4, level, 400, 200 + level);
  for (int level = 0; level <= 4; ++level) play(3, level, 400, 300 + level);
}

}  // namespace
