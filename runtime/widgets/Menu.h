#pragma once
// A row or column of menu items that takes one touch at a time. The item under the finger is
// shown pressed; the one under the finger when it lifts fires. A drag that leaves every item
// fires nothing. The menu sits at its position (the window's centre by default) and its items
// are placed around it; hidden menus, and menus under a hidden node, take no touches.
#include <vector>

#include "runtime/core/Layer.h"
#include "runtime/widgets/MenuItem.h"

namespace rt {

class Menu : public Layer {
 public:
  // Asked before ordinary layers, so a menu over the board takes its touches.
  static constexpr int kTouchPriority = -128;
  static constexpr float kDefaultPadding = 5;

  static Menu* create();
  static Menu* create(const std::vector<MenuItem*>& items);
  bool initWithItems(const std::vector<MenuItem*>& items);

  // Items centred on the menu's origin, first item at the top (or at the left).
  void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
  void alignItemsVerticallyWithPadding(float padding);
  void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
  void alignItemsHorizontallyWithPadding(float padding);

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;
  void removeChild(Node* child, bool cleanup = true) override;

 protected:
  std::vector<MenuItem*> items() const;
  MenuItem* itemAt(Vec2 world) const;
  void select(MenuItem* item);

  bool enabled_ = true;
  int trackedTouch_ = -1;
  MenuItem* selectedItem_ = nullptr;
};

}  // namespace rt
