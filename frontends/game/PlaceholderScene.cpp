#include "PlaceholderScene.h"

#include "runtime/actions/Composites.h"
#include "runtime/actions/Tweens.h"
#include "runtime/core/Director.h"
#include "runtime/render/Label.h"
#include "runtime/render/LayerColor.h"

using namespace rt;

PlaceholderScene* PlaceholderScene::create() { return createAutoreleased<PlaceholderScene>(); }

bool PlaceholderScene::init() {
  if (!Scene::init()) return false;
  const Size win = Director::getInstance()->getWinSize();

  // A wooden board colour over the whole design area, so the letterbox bars show around it.
  addChild(LayerColor::create(Color4B(222, 184, 135, 255)), -1);
  LayerColor* board = LayerColor::create(Color4B(196, 150, 90, 255), 594, 675);
  board->setPosition((win.width - 594) / 2, 240);
  addChild(board);
  // The nine files and ranks of a shogi board.
  for (int i = 1; i < 9; ++i) {
    LayerColor* file = LayerColor::create(Color4B(60, 40, 20, 255), 2, 675);
    file->setPosition(i * 66.f - 1, 0);
    board->addChild(file);
    LayerColor* rank = LayerColor::create(Color4B(60, 40, 20, 255), 594, 2);
    rank->setPosition(0, i * 75.f - 1);
    board->addChild(rank);
  }

  if (Label* title = Label::createWithTTF("将棋", "rounded-mplus-1c-bold.ttf", 96)) {
    title->setTextColor(Color4B(40, 20, 10, 255));
    title->setPosition(win.width / 2, 1010);
    addChild(title, 2);
  }
  if (Label* note = Label::createWithTTF("Syougi — タイトル画面は準備中です",
                                         "rounded-mplus-1c-bold.ttf", 28)) {
    note->setTextColor(Color4B(40, 20, 10, 255));
    note->setPosition(win.width / 2, 150);
    addChild(note, 2);
  }

  // A marker gliding along the third rank: the frame loop and actions are alive.
  LayerColor* marker = LayerColor::create(Color4B(200, 30, 30, 255), 50, 60);
  marker->setPosition(8, 2 * 75 + 7);
  board->addChild(marker, 1);
  marker->runAction(RepeatForever::create(
      Sequence::create({EaseSineInOut::create(MoveTo::create(1.5f, {8 + 8 * 66.f, 2 * 75 + 7})),
                        EaseSineInOut::create(MoveTo::create(1.5f, {8, 2 * 75 + 7}))})));
  return true;
}
