#pragma once
// The screens' menus of picture buttons: one picture an item, serving both states, each bound
// to a member function of the screen.

#include <initializer_list>
#include <vector>

#include "runtime/widgets/Menu.h"
#include "runtime/widgets/MenuItem.h"

template <class Screen>
struct ImageMenuItem {
  const char* image;
  void (Screen::*action)(rt::Ref* sender);
};

// The menu, not yet aligned or placed; null when a picture is missing.
template <class Screen>
rt::Menu* CreateImageMenu(Screen* screen, std::initializer_list<ImageMenuItem<Screen>> items) {
  std::vector<rt::MenuItem*> menuItems;
  for (const ImageMenuItem<Screen>& item : items) {
    auto action = item.action;
    rt::MenuItemImage* menuItem = rt::MenuItemImage::create(
        item.image, item.image, [screen, action](rt::Ref* sender) { (screen->*action)(sender); });
    if (menuItem == nullptr) return nullptr;
    menuItems.push_back(menuItem);
  }
  return rt::Menu::create(menuItems);
}
