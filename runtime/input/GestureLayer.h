#pragma once
// A layer that takes the touches nobody swallowed, all at once, hands on the raw sets and
// reports recognised gestures. Subclasses override the hooks they need.
#include "runtime/core/Layer.h"
#include "runtime/input/GestureRecognizer.h"

namespace rt {

class GestureLayer : public Layer {
 public:
  static GestureLayer* create();
  bool init() override;

  void onTouchesBegan(const std::vector<Touch*>& touches) override;
  void onTouchesMoved(const std::vector<Touch*>& touches) override;
  void onTouchesEnded(const std::vector<Touch*>& touches) override;
  void onTouchesCancelled(const std::vector<Touch*>& touches) override;

  // Gesture hooks, at design points.
  virtual void onTap(Vec2) {}
  virtual void onDoubleTap(Vec2) {}
  virtual void onLongTap(Vec2) {}
  virtual void onSwipe(SwipeDirection, float /*distance*/, float /*speed*/) {}

  // Raw hooks; the gesture layer's own bookkeeping runs before them.
  virtual void touchesBegan(const std::vector<Touch*>&) {}
  virtual void touchesMoved(const std::vector<Touch*>&) {}
  virtual void touchesEnded(const std::vector<Touch*>&) {}
  // Without an override a cancel reaches touchesEnded, so counts of fingers down never stick.
  virtual void touchesCancelled(const std::vector<Touch*>& touches) { touchesEnded(touches); }

  int getFingersDown() const { return fingersDown_; }

  void onEnter() override;
  void onExit() override;

 private:
  GestureRecognizer recognizer_;
  int fingersDown_ = 0;
};

}  // namespace rt
