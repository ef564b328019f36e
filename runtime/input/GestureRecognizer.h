#pragma once
// Recognises taps, double taps, long taps and swipes from one finger's touches. Time comes
// from advance(dt), so gestures are as deterministic as the frames that drive them.
//
// With one finger down and lifted:
// - tap: lifted within kTapTime, having moved less than kTapSlop;
// - double tap: a second tap within kDoubleTapTime of the first and kDoubleTapSlop of it
//   (reported instead of that second tap);
// - long tap: held kLongTapTime without moving kTapSlop; reported while still held, and the
//   release is then no tap;
// - swipe: lifted within kSwipeTime after moving at least kSwipeDistance; the direction is
//   the dominant axis, and the two values are the distance and the speed (units per second).
// A second finger going down ends every gesture until all fingers are up.
#include <functional>

#include "runtime/core/Types.h"

namespace rt {

enum class SwipeDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

class GestureRecognizer {
 public:
  static constexpr float kTapTime = 0.5f;
  static constexpr float kTapSlop = 20;
  static constexpr float kDoubleTapTime = 0.35f;
  static constexpr float kDoubleTapSlop = 40;
  static constexpr float kLongTapTime = 0.6f;
  static constexpr float kSwipeTime = 0.6f;
  static constexpr float kSwipeDistance = 60;

  std::function<void(Vec2)> onTap, onDoubleTap, onLongTap;
  std::function<void(SwipeDirection, float distance, float speed)> onSwipe;

  void began(int fingersDown, Vec2 at);
  void moved(Vec2 at);
  void ended(int fingersDown, Vec2 at);
  void cancelled(int fingersDown);
  void advance(float dt);

 private:
  float now_ = 0;
  bool tracking_ = false;
  bool spoiled_ = false;  // more than one finger, or a long tap already reported
  bool moved_ = false;
  Vec2 start_;
  float startTime_ = 0;
  bool haveLastTap_ = false;
  Vec2 lastTap_;
  float lastTapTime_ = 0;
};

}  // namespace rt
