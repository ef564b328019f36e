#pragma once
// The board view of the match: the board picture, a sprite for each of the 40 pieces, a stone
// on every square that holds one and on each stone supply, the hand counts, the side-to-move
// caption and two cursors. It converts square and hand codes to screen points and back,
// animates moves, and through its base records the touches the match reads. Design space is
// 640 x 1136 with the origin bottom left: the lower player's hand below, the upper's above.

#include "Layer/InputBaseLayer.h"
#include "engine/board/SyoBan.h"

namespace rt {
class Label;
class Sprite;
class SpriteBatchNode;
}  // namespace rt

class SyougiSpriteLayer : public InputBaseLayer {
 public:
  static constexpr int kPieceCount = 40;
  static constexpr int kCountLabels = 18;  // 0xD1-0xD9, then 0xF1-0xF9

  static SyougiSpriteLayer* create();
  bool init() override;

  // The screen point of a square, hand pile or stone supply code.
  static void pos2Point(rt::Vec2* out, int code);
  static rt::Vec2 pos2Point(int code) {
    rt::Vec2 p;
    pos2Point(&p, code);
    return p;
  }
  // The code under a point: a hand pile, a supply, a board square, or 0.
  static int point2Pos(rt::Vec2 point);

  // The game board to show; the view reads it and never changes it.
  void setBoard(SyoBan* b);
  // Puts every piece, stone and count where the board has them (after a set-up).
  void refresh();

  // Cursor k at the point of `code`; code 0 hides it.
  void setCursor(int k, int code);
  void catchKoma(int i);
  void setTexture(int i, int code);
  void moveKoma(const MOVE_TE& move);
  void setKoma(const MOVE_TE& move);
  void _getKoma(const MOVE_TE& move);
  void animationEnd() { --moving; }
  void updateDaiNumString();
  void komaAllRemove();
  // "下手番" or "上手番".
  void setTurnText(int player);

  // Index 1-40 of a piece sprite; null outside.
  rt::Sprite* pieceSprite(int i) const {
    return i >= 1 && i <= kPieceCount ? pieces[i - 1] : nullptr;
  }
  rt::Sprite* stoneSprite(int sq) const { return Uty_IsBanIn(sq) ? stones[sq] : nullptr; }
  rt::Sprite* supplySprite(int player) const { return supplies[player & 1]; }
  rt::Label* countLabel(int code) const;

  SyoBan* board = nullptr;
  rt::Label* turnLabel = nullptr;
  int moving = 0;
  int picked = 0;
  rt::Sprite* boardSprite = nullptr;
  rt::Label* counts[kCountLabels] = {};
  rt::Sprite* pieces[kPieceCount] = {};
  rt::Sprite* stones[256] = {};  // by square code; only board squares have one
  rt::Sprite* supplies[2] = {};
  rt::Sprite* cursors[2] = {};
  rt::SpriteBatchNode* batch = nullptr;

 private:
  void placePiece(int i, int code, int pos);
  // Shows a move on the view: the piece glides there in 0.1 s, or is set there at once.
  void showMove(const MOVE_TE& move, bool animated);
};
