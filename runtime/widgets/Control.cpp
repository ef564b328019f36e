#include "runtime/widgets/Control.h"

#include "runtime/input/GestureRecognizer.h"
#include "runtime/widgets/HitTest.h"

namespace rt {

bool Control::init() {
  if (!Layer::init()) return false;
  // A control is placed by its anchor like any node, and is as large as its look.
  setIgnoreAnchorPointForPosition(false);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Size());
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  return true;
}

void Control::addHandler(ControlEvent events, Handler handler) {
  if (handler && events != ControlEvent::None) handlers_.push_back({events, std::move(handler)});
}

void Control::keepAliveThisFrame() {
  // The dispatcher holds no reference: a handler that removes this control from its scene
  // (a dialog closing itself on its own button) must not free it under our feet.
  retain();
  autorelease();
}

void Control::sendEvents(ControlEvent events) {
  if (events == ControlEvent::None) return;
  keepAliveThisFrame();
  // A handler may add or remove handlers; those called are the ones there when it fired.
  std::vector<Entry> entries = handlers_;
  for (unsigned bit = 1; bit != 0 && bit <= unsigned(ControlEvent::EditingDidEnd); bit <<= 1) {
    if (!(unsigned(events) & bit)) continue;
    for (const Entry& entry : entries) {
      if (unsigned(entry.events) & bit) entry.handler(this, ControlEvent(bit));
    }
  }
}

void Control::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) highlighted_ = false;
  needsLayout();
}

void Control::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  needsLayout();
}

void Control::setSelected(bool selected) {
  selected_ = selected;
  needsLayout();
}

Control::State Control::getState() const {
  if (!enabled_) return State::Disabled;
  if (highlighted_) return State::Highlighted;
  if (selected_) return State::Selected;
  return State::Normal;
}

bool Control::isTouchInside(Touch* touch) const { return HitsNode(this, touch->getLocation()); }

bool Control::onTouchBegan(Touch* touch) {
  if (trackedTouch_ >= 0 || !enabled_ || !isRunning() || !IsShownInTree(this)) return false;
  if (!isTouchInside(touch)) return false;
  trackedTouch_ = touch->getID();
  dragged_ = false;
  wasInside_ = true;
  keepAliveThisFrame();
  setHighlighted(true);
  sendEvents(ControlEvent::TouchDown);
  return true;
}

void Control::onTouchMoved(Touch* touch) {
  if (touch->getID() != trackedTouch_ || dragged_) return;
  keepAliveThisFrame();
  if (touch->getLocation().distance(touch->getStartLocation()) > GestureRecognizer::kTapSlop) {
    // Now a drag (of the map beneath, perhaps): this control lets the press go.
    dragged_ = true;
    setHighlighted(false);
    sendEvents(ControlEvent::TouchCancel);
    return;
  }
  bool inside = isTouchInside(touch);
  setHighlighted(inside);
  if (inside) {
    sendEvents(wasInside_ ? ControlEvent::DragInside : ControlEvent::DragEnter);
  } else {
    sendEvents(wasInside_ ? ControlEvent::DragExit : ControlEvent::DragOutside);
  }
  wasInside_ = inside;
}

void Control::onTouchEnded(Touch* touch) {
  if (touch->getID() != trackedTouch_) return;
  trackedTouch_ = -1;
  keepAliveThisFrame();
  setHighlighted(false);
  if (dragged_) return;
  sendEvents(isTouchInside(touch) && IsShownInTree(this) ? ControlEvent::TouchUpInside
                                                         : ControlEvent::TouchUpOutside);
}

void Control::onTouchCancelled(Touch* touch) {
  if (touch->getID() != trackedTouch_) return;
  trackedTouch_ = -1;
  keepAliveThisFrame();
  setHighlighted(false);
  if (!dragged_) sendEvents(ControlEvent::TouchCancel);
}

void Control::onExit() {
  trackedTouch_ = -1;
  highlighted_ = false;
  Layer::onExit();
}

}  // namespace rt
