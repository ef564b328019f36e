/*
 * Turns one finger's press into at most one callback, comparing positions with the start point and
 * times with a clock that only advance() moves. moved() and extra fingers raise flags that last
 * until the next one-finger began(). ended() reads them to choose between tap, double tap and
 * swipe, while advance() reports the long tap.
 */
#include "runtime/input/GestureRecognizer.h"

#include <cmath>

namespace rt {

void GestureRecognizer::began(int fingersDown, Vec2 at) {
  if (fingersDown > 1) {
    spoiled_ = true;
    return;
  }
  tracking_ = true;
  spoiled_ = false;
  moved_ = false;
  start_ = at;
  startTime_ = now_;
}

void GestureRecognizer::moved(Vec2 at) {
  if (tracking_ && (at - start_).length() >= kTapSlop) moved_ = true;
}

void GestureRecognizer::ended(int fingersDown, Vec2 at) {
  if (!tracking_) return;
  if (fingersDown > 0) {
    spoiled_ = true;  // one of several fingers lifted
    return;
  }
  tracking_ = false;
  if (spoiled_) return;
  float held = now_ - startTime_;
  Vec2 travel = at - start_;
  float distance = travel.length();
  if (distance >= kTapSlop) moved_ = true;
  if (!moved_ && held <= kTapTime) {
    // The first tap was already reported as a tap. A second one 0.3 s later and 30 units away
    // passes both limits and becomes a double tap.
    if (haveLastTap_ && now_ - lastTapTime_ <= kDoubleTapTime &&
        (at - lastTap_).length() <= kDoubleTapSlop) {
      haveLastTap_ = false;  // a third tap starts a new pair
      if (onDoubleTap) onDoubleTap(at);
      return;
    }
    haveLastTap_ = true;
    lastTap_ = at;
    lastTapTime_ = now_;
    if (onTap) onTap(at);
    return;
  }
  if (distance >= kSwipeDistance && held <= kSwipeTime) {
    SwipeDirection direction;
    if (std::fabs(travel.x) >= std::fabs(travel.y)) {
      direction = travel.x < 0 ? SwipeDirection::Left : SwipeDirection::Right;
    } else {
      direction = travel.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;  // y is up
    }
    // 120 units in 0.25 s give 480. held is 0 when no advance() ran during the press, and the
    // other branch avoids dividing by it.
    float speed = held > 0 ? distance / held : distance * 60;
    if (onSwipe) onSwipe(direction, distance, speed);
  }
}

void GestureRecognizer::cancelled(int fingersDown) {
  if (fingersDown <= 0) tracking_ = false;
  spoiled_ = true;
}

void GestureRecognizer::advance(float dt) {
  now_ += dt;
  if (tracking_ && !spoiled_ && !moved_ && now_ - startTime_ >= kLongTapTime) {
    spoiled_ = true;
    haveLastTap_ = false;
    if (onLongTap) onLongTap(start_);
  }
}

}  // namespace rt
