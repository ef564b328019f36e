/*
 * Turns one touch into a press on a child item and, on release, into that item's activation.
 * onTouchBegan claims the touch and keeps its id in trackedTouch_, moves go through itemAt and
 * select so that selectedItem_ follows the finger, and onTouchEnded activates whatever is still
 * selected. trackedTouch_ has to return to -1 however a touch ends, because onTouchBegan refuses
 * while one is held. The align methods place items once, when called, so a later addition or
 * change of size needs another call.
 */
#include "runtime/widgets/Menu.h"

#include "runtime/core/Director.h"
#include "runtime/widgets/HitTest.h"

namespace rt {

Menu* Menu::create() { return create({}); }

Menu* Menu::create(const std::vector<MenuItem*>& items) {
  return createAutoreleasedWith<Menu>([&](Menu* menu) { return menu->initWithItems(items); });
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  Size win = Director::getInstance()->getWinSize();
  setPosition(win.width / 2, win.height / 2);
  for (MenuItem* item : items) {
    if (item) addChild(item);
  }
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  return true;
}

// Hidden and disabled items are included, so they keep their slot when the menu is aligned.
std::vector<MenuItem*> Menu::items() const {
  std::vector<MenuItem*> found;
  for (Node* child : getChildren()) {
    if (auto* item = dynamic_cast<MenuItem*>(child)) found.push_back(item);
  }
  return found;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
  std::vector<MenuItem*> list = items();
  if (list.empty()) return;
  // Starting at -padding cancels the gap added after the last item. Heights 40 and 60 with padding
  // 5 give 105, so the centres land at 52.5 - 20 = 32.5 and 7.5 - 30 = -22.5.
  float height = -padding;
  for (MenuItem* item : list) height += item->getContentSize().height * item->getScaleY() + padding;
  float y = height / 2;
  for (MenuItem* item : list) {
    float h = item->getContentSize().height * item->getScaleY();
    item->setPosition(0, y - h / 2);
    y -= h + padding;
  }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
  std::vector<MenuItem*> list = items();
  if (list.empty()) return;
  float width = -padding;
  for (MenuItem* item : list) width += item->getContentSize().width * item->getScaleX() + padding;
  float x = -width / 2;
  for (MenuItem* item : list) {
    float w = item->getContentSize().width * item->getScaleX();
    item->setPosition(x + w / 2, 0);
    x += w + padding;
  }
}

MenuItem* Menu::itemAt(Vec2 world) const {
  // The last drawn (highest z, latest added) is on top.
  std::vector<Node*> children = getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    // A disabled item is passed over, so an enabled one beneath it can still take the touch.
    if (item && item->isVisible() && item->isEnabled() && HitsNode(item, world)) return item;
  }
  return nullptr;
}

void Menu::select(MenuItem* item) {
  if (item == selectedItem_) return;
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = item;
  if (selectedItem_) selectedItem_->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
  if (trackedTouch_ >= 0 || !enabled_ || !IsShownInTree(this)) return false;
  MenuItem* item = itemAt(touch->getLocation());
  if (!item) return false;
  trackedTouch_ = touch->getID();
  select(item);
  return true;
}

void Menu::onTouchMoved(Touch* touch) {
  if (touch->getID() != trackedTouch_) return;
  select(itemAt(touch->getLocation()));
}

void Menu::onTouchEnded(Touch* touch) {
  if (touch->getID() != trackedTouch_) return;
  trackedTouch_ = -1;
  // The last move made this choice and the lift is not tested again; null means the finger had
  // slid off.
  MenuItem* item = selectedItem_;
  if (!item) return;
  // Whatever the callback does (close the dialog holding this menu, replace the scene), the
  // menu and the item stay alive until the frame is over: the dispatcher does not retain us.
  retain();
  autorelease();
  item->retain();
  item->autorelease();
  // Cleared before the callback, so that selectedItem_ does not point at an item the callback
  // removes.
  select(nullptr);
  // A menu hidden while the finger was down (a dialog opened over it) fires nothing.
  if (enabled_ && IsShownInTree(item)) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
  if (touch->getID() != trackedTouch_) return;
  trackedTouch_ = -1;
  select(nullptr);
}

void Menu::onExit() {
  trackedTouch_ = -1;
  select(nullptr);
  Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
  // selectedItem_ holds no reference, so it must be dropped before the child may be freed.
  if (child == selectedItem_) selectedItem_ = nullptr;
  Layer::removeChild(child, cleanup);
}

}  // namespace rt
