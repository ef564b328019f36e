#pragma once
// The items a Menu holds: each is a node with a callback that fires when a touch is released
// on it. An image item shows its normal picture, and its selected picture while a finger is
// on it (the same picture may serve both; a screen may swap the normal one, as a switch does
// to show its state). A text item shows a label that dims while pressed.
#include <functional>
#include <string>

#include "runtime/core/Node.h"

namespace rt {

class Label;

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref* sender)>;

  static MenuItem* create(Callback callback = nullptr);
  bool initWithCallback(Callback callback);

  // Fires the callback (when enabled). The menu calls it for the item a touch ended on.
  virtual void activate();
  virtual void selected();
  virtual void unselected();
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  void setCallback(Callback callback) { callback_ = std::move(callback); }

  // The item's rectangle in its parent's (the menu's) space.
  Rect rect() const { return getBoundingBox(); }

 protected:
  Callback callback_;
  bool selected_ = false;
  bool enabled_ = true;
};

class MenuItemImage : public MenuItem {
 public:
  // `selectedImage` empty: the normal picture serves both. Null when a picture is missing.
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                               Callback callback);
  static MenuItemImage* create(const std::string& image, Callback callback) {
    return create(image, image, std::move(callback));
  }
  bool initWithImages(const std::string& normalImage, const std::string& selectedImage,
                      Callback callback);

  // Replaces the picture shown when not pressed (null keeps the old one); the item takes the
  // new picture's size.
  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return normal_; }
  Node* getSelectedImage() const { return selectedImage_; }
  Node* getDisabledImage() const { return disabled_; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  void replaceImage(Node*& slot, Node* image);
  void showCurrentImage();

  Node* normal_ = nullptr;
  Node* selectedImage_ = nullptr;
  Node* disabled_ = nullptr;
};

class MenuItemLabel : public MenuItem {
 public:
  static MenuItemLabel* create(Node* label, Callback callback);
  // A label in the game's font.
  static MenuItemLabel* create(const std::string& text, float fontSize, Callback callback);
  bool initWithLabel(Node* label, Callback callback);

  Node* getLabel() const { return label_; }
  void setString(const std::string& text);
  // The label's colour while pressed.
  void setSelectedColor(const Color3B& color) { selectedColor_ = color; }

  void selected() override;
  void unselected() override;

 protected:
  Node* label_ = nullptr;
  Color3B normalColor_ = Color3B::WHITE;
  Color3B selectedColor_{160, 160, 160};
};

}  // namespace rt
