#pragma once
// A full-screen node that can take touches. With touches enabled it registers with the
// director's touch dispatcher while it is in the running scene: one touch at a time (claim
// by answering onTouchBegan) or all at once (the sets of touches nobody swallowed).
#include "runtime/core/Node.h"
#include "runtime/input/TouchDispatcher.h"

namespace rt {

class Layer : public Node, public SingleTouchHandler, public MultiTouchHandler {
 public:
  enum class TouchMode { AllAtOnce, OneByOne };

  static Layer* create();
  bool init() override;
  ~Layer() override;

  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchMode(TouchMode mode);
  TouchMode getTouchMode() const { return touchMode_; }
  // Lower priorities are asked first.
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  // One-by-one only: whether a claimed touch is hidden from everything after this layer.
  void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return swallowsTouches_; }

  bool onTouchBegan(Touch* touch) override;

  void onEnter() override;
  void onExit() override;

 private:
  void registerTouches();
  void unregisterTouches();

  bool touchEnabled_ = false;
  TouchMode touchMode_ = TouchMode::AllAtOnce;
  int touchPriority_ = 0;
  bool swallowsTouches_ = true;
};

}  // namespace rt
