/*
 * Feeds a layer's touches to a gesture recognizer and routes the recognised gestures to the
 * layer's own hooks. It keeps the count of fingers down, which the recognizer receives with began,
 * ended and cancelled events; the plain touch hooks run after the recognizer.
 */
#include "runtime/input/GestureLayer.h"

namespace rt {

GestureLayer* GestureLayer::create() { return createAutoreleased<GestureLayer>(); }

bool GestureLayer::init() {
  if (!Layer::init()) return false;
  setTouchMode(TouchMode::AllAtOnce);
  setTouchEnabled(true);
  recognizer_.onTap = [this](Vec2 p) { onTap(p); };
  recognizer_.onDoubleTap = [this](Vec2 p) { onDoubleTap(p); };
  recognizer_.onLongTap = [this](Vec2 p) { onLongTap(p); };
  recognizer_.onSwipe = [this](SwipeDirection d, float distance, float speed) {
    onSwipe(d, distance, speed);
  };
  return true;
}

void GestureLayer::onEnter() {
  Layer::onEnter();
  schedule([this](float dt) { recognizer_.advance(dt); }, 0, "gesture.clock");
}

void GestureLayer::onExit() {
  // The key must match the one in onEnter(), or the clock keeps running.
  unschedule("gesture.clock");
  Layer::onExit();
  fingersDown_ = 0;
}

void GestureLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
  for (Touch* touch : touches) recognizer_.began(++fingersDown_, touch->getLocation());
  touchesBegan(touches);
}

void GestureLayer::onTouchesMoved(const std::vector<Touch*>& touches) {
  // Movement reaches the recognizer only while a single finger is down.
  if (fingersDown_ == 1 && touches.size() == 1) recognizer_.moved(touches[0]->getLocation());
  touchesMoved(touches);
}

void GestureLayer::onTouchesEnded(const std::vector<Touch*>& touches) {
  retain();  // a gesture hook may take this layer out of the scene
  for (Touch* touch : touches) {
    // Stops at zero, since onExit() may have cleared the count before a finger lifts. Two fingers
    // lifted together report 1, then 0.
    fingersDown_ = fingersDown_ > 0 ? fingersDown_ - 1 : 0;
    recognizer_.ended(fingersDown_, touch->getLocation());
  }
  touchesEnded(touches);
  release();
}

void GestureLayer::onTouchesCancelled(const std::vector<Touch*>& touches) {
  for (size_t i = 0; i < touches.size(); ++i) {
    fingersDown_ = fingersDown_ > 0 ? fingersDown_ - 1 : 0;
    recognizer_.cancelled(fingersDown_);
  }
  touchesCancelled(touches);
}

}  // namespace rt
