/*
 * Implements clickable nodes that a menu drives through selected, unselected and activate. The
 * base class keeps the pressed and enabled flags and runs the callback; the image and label
 * classes override the flag changes to redraw themselves. Each override calls the base first,
 * because the redraw of an image item reads the flags just set. Pictures and labels are children
 * of their item, which takes its content size from them, and that size is the area a touch is
 * tested against.
 */
#include "runtime/widgets/MenuItem.h"

#include "runtime/render/Label.h"
#include "runtime/render/Sprite.h"

namespace rt {

namespace {
constexpr const char* kGameFont = "rounded-mplus-1c-bold.ttf";
// A single picture serving both states darkens to show the press.
constexpr Color3B kPressedTint{180, 180, 180};
}  // namespace

// --- MenuItem --------------------------------------------------------------------------------

MenuItem* MenuItem::create(Callback callback) {
  return createAutoreleasedWith<MenuItem>(
      [&](MenuItem* item) { return item->initWithCallback(std::move(callback)); });
}

bool MenuItem::initWithCallback(Callback callback) {
  if (!Node::init()) return false;
  // Menu's align methods set the position of an item's centre, so they rely on this anchor.
  setAnchorPoint({0.5f, 0.5f});
  callback_ = std::move(callback);
  return true;
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The callback may remove this item (a dialog closing itself) or replace the callback.
  retain();
  // Running a copy keeps the function and its captures alive if the callback calls setCallback on
  // this item.
  Callback callback = callback_;
  callback(this);
  release();
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }

// --- MenuItemImage ---------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage, Callback callback) {
  return createAutoreleasedWith<MenuItemImage>([&](MenuItemImage* item) {
    return item->initWithImages(normalImage, selectedImage, std::move(callback));
  });
}

bool MenuItemImage::initWithImages(const std::string& normalImage, const std::string& selectedImage,
                                   Callback callback) {
  if (!initWithCallback(std::move(callback))) return false;
  Sprite* normal = Sprite::create(normalImage);
  if (!normal) return false;
  setNormalImage(normal);
  // With one picture for both states selectedImage_ stays null, which is what makes
  // showCurrentImage darken the normal picture. A different pressed picture that fails to load
  // fails the whole item.
  if (!selectedImage.empty() && selectedImage != normalImage) {
    Sprite* pressed = Sprite::create(selectedImage);
    if (!pressed) return false;
    setSelectedImage(pressed);
  }
  return true;
}

void MenuItemImage::replaceImage(Node*& slot, Node* image) {
  // Setting the same node again must do nothing: going on would remove it first, and the item may
  // hold its last reference.
  if (image == slot) return;
  if (slot) removeChild(slot, true);
  slot = image;
  if (image) {
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(image);
  }
}

void MenuItemImage::setNormalImage(Node* image) {
  if (!image) return;
  replaceImage(normal_, image);
  // The normal picture alone decides the size; a larger pressed or disabled picture does not widen
  // the touch area.
  setContentSize(image->getContentSize());
  showCurrentImage();
}

void MenuItemImage::setSelectedImage(Node* image) {
  replaceImage(selectedImage_, image);
  showCurrentImage();
}

void MenuItemImage::setDisabledImage(Node* image) {
  replaceImage(disabled_, image);
  showCurrentImage();
}

// The disabled picture wins over the pressed one, and a state without a picture of its own falls
// through to the next choice, ending at the normal one. An item that is disabled but has no
// disabled picture therefore looks the same as an enabled one.
void MenuItemImage::showCurrentImage() {
  Node* shown = normal_;
  if (!enabled_ && disabled_) {
    shown = disabled_;
  } else if (selected_ && selectedImage_) {
    shown = selectedImage_;
  }
  for (Node* image : {normal_, selectedImage_, disabled_}) {
    if (image) image->setVisible(image == shown);
  }
  if (normal_) {
    bool tint = shown == normal_ && selected_ && !selectedImage_;
    // White takes the tint off again, so a colour set on the normal picture from outside is lost
    // at the next state change.
    normal_->setColor(tint ? kPressedTint : Color3B::WHITE);
  }
}

void MenuItemImage::selected() {
  MenuItem::selected();
  showCurrentImage();
}

void MenuItemImage::unselected() {
  MenuItem::unselected();
  showCurrentImage();
}

void MenuItemImage::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  showCurrentImage();
}

// --- MenuItemLabel ---------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
  return createAutoreleasedWith<MenuItemLabel>(
      [&](MenuItemLabel* item) { return item->initWithLabel(label, std::move(callback)); });
}

MenuItemLabel* MenuItemLabel::create(const std::string& text, float fontSize, Callback callback) {
  Label* label = Label::createWithTTF(text, kGameFont, fontSize);
  return label ? create(label, std::move(callback)) : nullptr;
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
  if (!label || !initWithCallback(std::move(callback))) return false;
  label_ = label;
  // Read once, here: unselected puts this colour back, so a colour given to the label later lasts
  // until the next release.
  normalColor_ = label->getColor();
  label->setAnchorPoint({0, 0});
  label->setPosition(0, 0);
  addChild(label);
  setContentSize(label->getContentSize());
  return true;
}

// Does nothing when the item was built around a node that is not a Label. The touch area follows
// the new text, but the menu does not realign its items.
void MenuItemLabel::setString(const std::string& text) {
  if (auto* label = dynamic_cast<Label*>(label_)) {
    label->setString(text);
    setContentSize(label->getContentSize());
  }
}

void MenuItemLabel::selected() {
  MenuItem::selected();
  label_->setColor(selectedColor_);
}

void MenuItemLabel::unselected() {
  MenuItem::unselected();
  label_->setColor(normalColor_);
}

}  // namespace rt
