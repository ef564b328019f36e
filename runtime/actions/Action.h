#pragma once
// Actions change a node over time. They advance only with the dt the action manager is given
// each frame, so a test that steps frames gets exactly the same values every run.
//
// Timing: an action's first step already counts its dt. After steps summing to t seconds, an
// interval action of duration d stands at fraction min(1, t / d).
#include "runtime/core/Ref.h"

namespace rt {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  virtual void startWithTarget(Node* target);
  // Called once when the action finishes or is stopped.
  virtual void stop();
  // Advances by dt seconds.
  virtual void step(float dt) = 0;
  // Sets the action to fraction t (0 start, 1 end) of its course.
  virtual void update(float t);
  virtual bool isDone() const;

  Node* getTarget() const { return target_; }
  Node* getOriginalTarget() const { return originalTarget_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }

 protected:
  Action() = default;

  Node* target_ = nullptr;  // not retained: the action manager keeps the node alive
  Node* originalTarget_ = nullptr;
  int tag_ = kInvalidTag;
};

// An action with a known length.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }

 protected:
  float duration_ = 0;
};

// An action that runs over its duration, fraction by fraction.
class ActionInterval : public FiniteTimeAction {
 public:
  bool initWithDuration(float duration);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  float getElapsed() const { return elapsed_; }

 protected:
  float elapsed_ = 0;
};

// An action that happens in one step.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }

 protected:
  bool done_ = false;
};

}  // namespace rt
