/*
 * Draws a shogi position held in a SyoBan and converts between cell codes and screen points. init
 * builds the nodes once: the board, cursors, a stone for each cell, two supply stones, the pieces
 * and the labels. After that, refresh sets everything from the board, while moveKoma and setKoma
 * apply a single move with or without a slide. The hand counts are read from the board at the
 * moment of the call, so it must already hold the move for them to match.
 */
#include "Layer/SyougiSpriteLayer.h"

#include <cstdio>
#include <string>

#include "base/Log.h"
#include "runtime/actions/Composites.h"
#include "runtime/actions/Tweens.h"
#include "runtime/render/Label.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteBatchNode.h"
#include "runtime/render/SpriteFrameCache.h"
#include "runtime/render/TextureCache.h"

namespace {

const char* const kFont = "rounded-mplus-1c-bold.ttf";
// The position in this table is also the index into counts, so init, countLabel and
// updateDaiNumString depend on the same order.
constexpr int kHandCodes[SyougiSpriteLayer::kCountLabels] = {0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
                                                             0xD7, 0xD8, 0xD9, 0xF1, 0xF2, 0xF3,
                                                             0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9};

bool IsPile(int code) { return (code >= 0xD1 && code <= 0xD7) || (code >= 0xF1 && code <= 0xF7); }
bool IsSupply(int code) { return code == STONE_SUPPLY_LOWER || code == STONE_SUPPLY_UPPER; }

std::string FrameName(int code) {
  char name[32];
  // Only the low six bits choose the picture, and the number is written in decimal: 0x11 gives
  // "koma17.png".
  std::snprintf(name, sizeof name, "koma%d.png", code & 0x3F);
  return name;
}

// A sprite that exists even when its picture does not, so a broken content folder shows a
// board with gaps instead of crashing the match.
rt::Sprite* SpriteOrBlank(rt::Sprite* sprite) { return sprite ? sprite : rt::Sprite::create(); }

}  // namespace

SyougiSpriteLayer* SyougiSpriteLayer::create() {
  auto* layer = new SyougiSpriteLayer();
  if (layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

void SyougiSpriteLayer::pos2Point(rt::Vec2* out, int code) {
  if (Uty_IsBanIn(code)) {
    // The high digit is the row, counted from 2 at the top, and the low digit the column, counted
    // from 1 at the left. 0x21 gives (56, 917.5) and 0xA9 gives (584, 317.5), the centres of cells
    // 66 wide and 75 high.
    int r = code >> 4, c = code & 0x0F;
    *out = rt::Vec2((c - 1) * 66 + 23 + 33, 955 - (r - 2) * 75 - 37.5f);
  } else if (code >= 0xD1 && code <= 0xD7) {
    *out = rt::Vec2((code - 0xD1) * 66 + 112 + 33, 222.5f);
  } else if (code == STONE_SUPPLY_LOWER) {
    *out = rt::Vec2((0xD8 - 0xD1) * 66 + 112 + 33, 222.5f);
  } else if (code == STONE_SUPPLY_UPPER) {
    *out = rt::Vec2((0xF8 - 0xF1) * 66 - 10 + 33, 1012.5f);
  } else if (code == 0xD8 || code == 0xF8) {
    *out = rt::Vec2(-100, -100);
  } else {
    // Upper hand piles, and every code that is nowhere (0, 0x0E): far off the left edge.
    *out = rt::Vec2((code - 0xF1) * 66 - 10 + 33, 1012.5f);
  }
}

int SyougiSpriteLayer::point2Pos(rt::Vec2 p) {
  const float x = p.x, y = p.y;
  // The hand strips are tested before the board because their heights overlap: a point at y = 255
  // lies in both ranges, and the strip wins where x fits. At (145, 222) the first slot ends at
  // 178, so the result is 0xD1. The eighth slot is the stone supply.
  if (x >= 112 && x <= 640 && y >= 185 && y <= 260) {
    for (int i = 0; i < 8; ++i)
      if (x <= (i + 1) * 66 + 112) return i == 7 ? STONE_SUPPLY_LOWER : 0xD1 + i;
  }
  if (x >= -10 && x <= 518 && y >= 975 && y <= 1050) {
    for (int j = 0; j < 8; ++j)
      if (x <= (j + 1) * 66 - 10) return j == 7 ? STONE_SUPPLY_UPPER : 0xF1 + j;
  }
  if (y >= 250 && y <= 985) {
    // Eight tests separate nine columns, and 8 is what remains when none matches; rows work alike.
    // (584, 317) passes no test and gives 0x88 + 0x21 = 0xA9. A point left or right of the board
    // falls into the edge column.
    int column = 8, row = 8;
    for (int j = 0; j < 8; ++j) {
      if (x <= (j + 1) * 66 + 23) {
        column = j;
        break;
      }
    }
    for (int k = 0; k < 8; ++k) {
      if (955 - (k + 1) * 75 <= y) {
        row = k;
        break;
      }
    }
    return (column | (row << 4)) + 0x21;
  }
  // 0 stands for no cell; setCursor hides a cursor when given it.
  return 0;
}

bool SyougiSpriteLayer::init() {
  if (!InputBaseLayer::init()) return false;
  auto* textures = rt::TextureCache::getInstance();
  textures->addImage("ban3.png");
  textures->addImage("koma.png");
  textures->addImage("white_stone.png");

  boardSprite = SpriteOrBlank(rt::Sprite::create("ban3.png"));
  boardSprite->setAnchorPoint(rt::Vec2(0, 0));
  boardSprite->setPosition(0, 0);
  addChild(boardSprite, 0);

  for (auto*& cursor : cursors) {
    cursor = SpriteOrBlank(rt::Sprite::create("cursor.png"));
    cursor->setAnchorPoint(rt::Vec2(0.5f, 0.5f));
    cursor->setVisible(false);
    addChild(cursor, 2);
  }

  rt::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("koma.plist");
  batch = rt::SpriteBatchNode::create("koma.png", 29);
  if (batch != nullptr) {
    addChild(batch, 3);
  } else {
    LogLine("board view: no piece sheet \"koma.png\"");
  }

  for (int sq = 0x21; sq <= 0xA9; ++sq) {
    // The range also runs through codes between the rows, such as 0x2A, that are no cells. They
    // get no stone, which is why refresh tests for null.
    if (!Uty_IsBanIn(sq)) continue;
    rt::Sprite* stone = SpriteOrBlank(rt::Sprite::create("white_stone.png"));
    stone->setPosition(pos2Point(sq));
    stone->setAnchorPoint(rt::Vec2(0.5f, 0.5f));
    stone->setScale(0.5f);
    stone->setVisible(false);
    addChild(stone, 3);
    stones[sq] = stone;
  }
  for (int player = 0; player < 2; ++player) {
    const int code = player ? STONE_SUPPLY_UPPER : STONE_SUPPLY_LOWER;
    rt::Vec2 at = pos2Point(code);
    LogLine("POS(%f, %f)", at.x, at.y);
    rt::Sprite* supply = SpriteOrBlank(rt::Sprite::create("white_stone.png"));
    supply->setPosition(at);
    supply->setAnchorPoint(rt::Vec2(0.5f, 0.5f));
    supply->setScale(0.5f);
    supply->setVisible(false);
    addChild(supply, 3);
    supplies[player] = supply;
  }

  // Pieces are numbered from 1, with piece i stored at i - 1, because 0 in a move's capIndex means
  // that nothing was taken.
  for (int i = 1; i <= kPieceCount; ++i) {
    // The first picture is only a placeholder, and code 0 parks the piece off screen until refresh
    // places it.
    rt::Sprite* piece = SpriteOrBlank(rt::Sprite::createWithSpriteFrameName(FrameName(1)));
    piece->setAnchorPoint(rt::Vec2(0.5f, 0.5f));
    piece->setPosition(pos2Point(0));
    // A batch node draws all its children from one texture, so a blank sprite must not go into it.
    // Such a piece joins the layer at order 3, the batch's own order.
    if (batch != nullptr && piece->getTexture() == batch->getTexture()) {
      batch->addChild(piece, 1);
    } else {
      addChild(piece, 3);
    }
    pieces[i - 1] = piece;
  }

  turnLabel = rt::Label::createWithTTF("下手番", kFont, 34);
  turnLabel->setTextColor(rt::Color4B(255, 255, 255, 255));
  turnLabel->setPosition(58, 225);
  addChild(turnLabel, 4);

  for (int k = 0; k < kCountLabels; ++k) {
    const int code = kHandCodes[k];
    rt::Label* label = rt::Label::createWithTTF("0", kFont, 24);
    label->setTextColor(rt::Color4B(0, 0, 0, 255));
    // Shifts the number off the piece's centre: up for the lower hand, down for the upper. Pile
    // 0xD1 at (145, 222.5) gets its label at (165, 242.5).
    rt::Vec2 at = pos2Point(code) + rt::Vec2(20, code <= 0xF0 ? 20 : -20);
    label->setPosition(at);
    label->setVisible(false);
    addChild(label, 4);
    counts[k] = label;
  }
  return true;
}

rt::Label* SyougiSpriteLayer::countLabel(int code) const {
  for (int k = 0; k < kCountLabels; ++k)
    if (kHandCodes[k] == code) return counts[k];
  return nullptr;
}

void SyougiSpriteLayer::setBoard(SyoBan* b) {
  // Only the pointer is kept, so the board must outlive its use here. After a null the sprites
  // stay as they were, since refresh returns at once.
  board = b;
  refresh();
}

void SyougiSpriteLayer::placePiece(int i, int code, int pos) {
  rt::Sprite* piece = pieceSprite(i);
  if (piece == nullptr) return;
  setTexture(i, code);
  // A slide still running would go on moving the piece away from the position set next.
  piece->stopAllActions();
  piece->setPosition(pos2Point(pos));
  piece->setVisible(true);
  // Brings a piece raised by catchKoma back to the common drawing order.
  if (piece->getParent() != nullptr) piece->getParent()->reorderChild(piece, 1);
}

void SyougiSpriteLayer::refresh() {
  if (board == nullptr) return;
  for (int i = 1; i <= kPieceCount; ++i) {
    const int pos = board->komaPos[i];
    // A piece in hand shows the picture of its pile: unpromoted, in its owner's colour.
    const int code = Uty_IsBanIn(pos) ? board->komaType[i] & 0x3F : board->komaType[i] & 0x2F;
    // In hand, a type of 0x19 is drawn as 0x09, while on the board it stays 0x19.
    placePiece(i, code, pos);
  }
  for (int sq = 0x21; sq <= 0xA9; ++sq)
    if (stones[sq] != nullptr) stones[sq]->setVisible(board->ban[sq] == ISHI);
  updateDaiNumString();
}

void SyougiSpriteLayer::setCursor(int k, int code) {
  if (k < 0 || k > 1) return;
  if (code == 0) {
    cursors[k]->setVisible(false);
    return;
  }
  cursors[k]->setPosition(pos2Point(code));
  cursors[k]->setVisible(true);
}

void SyougiSpriteLayer::catchKoma(int i) {
  // The index is kept for a stone too, although a stone has no piece sprite to raise.
  picked = i;
  if (i == STONE_INDEX) return;
  rt::Sprite* piece = pieceSprite(i);
  if (piece != nullptr && piece->getParent() != nullptr)
    piece->getParent()->reorderChild(piece, 10);
}

void SyougiSpriteLayer::setTexture(int i, int code) {
  rt::Sprite* piece = pieceSprite(i);
  if (piece == nullptr) return;
  rt::SpriteFrame* frame =
      rt::SpriteFrameCache::getInstance()->getSpriteFrameByName(FrameName(code));
  // An unknown frame name leaves the piece with its previous picture.
  if (frame != nullptr) piece->setSpriteFrame(frame);
}

void SyougiSpriteLayer::_getKoma(const MOVE_TE& move) {
  if (move.capIndex == 0) return;
  if (move.capIndex == STONE_INDEX) {
    // A stone belongs to nobody on the board: it joins the supply of whoever took it.
    if (Uty_IsBanIn(move.to)) stones[move.to]->setVisible(false);
    // The supply is chosen by the mover's type. With a board set, updateDaiNumString then decides
    // the visibility again from the real count.
    supplies[Uty_KomaGetPlayerType(move.type)]->setVisible(true);
    return;
  }
  // capType still names the former owner. Flipping the owner bit and then masking with 0x2F gives
  // the unpromoted piece in the capturer's colour, which selects both the picture and the hand
  // pile.
  const int taken = move.capType ^ UPPER_BIT;  // now the capturer's
  rt::Sprite* piece = pieceSprite(move.capIndex);
  if (piece == nullptr) return;
  setTexture(move.capIndex, taken & 0x2F);
  piece->stopAllActions();
  piece->setPosition(pos2Point(Uty_DaiType2Pos(taken & 0x2F)));
}

void SyougiSpriteLayer::moveKoma(const MOVE_TE& move) { showMove(move, true); }

void SyougiSpriteLayer::setKoma(const MOVE_TE& move) { showMove(move, false); }

void SyougiSpriteLayer::showMove(const MOVE_TE& move, bool animated) {
  // Placing a stone only reveals the one already waiting on that cell. It returns before _getKoma,
  // so no capture is shown.
  if (move.index == STONE_INDEX) {
    if (Uty_IsBanIn(move.to)) stones[move.to]->setVisible(true);
    updateDaiNumString();
    return;
  }
  rt::Sprite* piece = pieceSprite(move.index);
  if (piece == nullptr) return;
  if (piece->getParent() != nullptr) piece->getParent()->reorderChild(piece, 1);
  if (animated) {
    // Counted before the action starts; the sequence calls animationEnd after the 0.1 second
    // slide.
    ++moving;
    piece->runAction(rt::Sequence::create({rt::MoveTo::create(0.1f, pos2Point(move.to)),
                                           rt::CallFunc::create([this] { animationEnd(); })}));
  } else {
    piece->stopAllActions();
    piece->setPosition(pos2Point(move.to));
  }
  // The promoted picture, the captured piece and the counts change at once, without waiting for
  // the slide to finish.
  if (move.nari) setTexture(move.index, move.type | NARI_BIT);
  _getKoma(move);
  updateDaiNumString();
}

void SyougiSpriteLayer::updateDaiNumString() {
  if (board == nullptr) return;
  for (int k = 0; k < kCountLabels; ++k) {
    const int code = kHandCodes[k];
    if (IsPile(code)) {
      // For a hand code, the board array holds the number of pieces in that pile.
      const int n = board->ban[code];
      counts[k]->setString(std::to_string(n));
      counts[k]->setVisible(n >= 2);  // one piece is shown by its sprite alone
    } else if (IsSupply(code)) {
      // The supply's own count: the byte on the board stops at 255.
      const int n = board->GoDaiCnt(code == STONE_SUPPLY_UPPER ? 1 : 0);
      supplies[code == STONE_SUPPLY_UPPER ? 1 : 0]->setVisible(n > 0);
      counts[k]->setString(std::to_string(n));
      // The number appears only from 2 to 30. At 31 the label disappears, while the supply stone
      // stays visible as long as the count is above 0.
      counts[k]->setVisible(n >= 2 && n <= 30);
    } else {
      counts[k]->setVisible(false);  // kings in hand: never shown
    }
  }
}

void SyougiSpriteLayer::komaAllRemove() {
  // Only the pieces are hidden; stones, supplies and labels stay as they are. A later refresh
  // restores position and visibility through placePiece.
  for (rt::Sprite* piece : pieces) {
    piece->stopAllActions();
    piece->setVisible(false);
    piece->setPosition(0, 0);
  }
}

void SyougiSpriteLayer::setTurnText(int player) {
  // 0 selects the lower player's text and any other value the upper player's.
  turnLabel->setString(player ? "上手番" : "下手番");
}
