#pragma once
// Actions made of other actions: one after another, forever, eased, or a call in between.
#include <functional>
#include <initializer_list>
#include <vector>

#include "runtime/actions/Action.h"

namespace rt {

// Runs its actions one after another. Time left over when one ends flows into the next, so
// a sequence of two 0.5 s moves stepped by 0.3 s stands 0.1 s into the second at 0.6 s.
class Sequence : public ActionInterval {
 public:
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  bool init(const std::vector<FiniteTimeAction*>& actions);
  ~Sequence() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<FiniteTimeAction*> actions_;
  size_t current_ = 0;
  bool currentStarted_ = false;
};

// Starts its action again each time it ends, carrying the overshoot into the next round.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(ActionInterval* action);
  bool init(ActionInterval* action);
  ~RepeatForever() override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  ActionInterval* getInnerAction() const { return inner_; }

 private:
  ActionInterval* inner_ = nullptr;
};

// Eases its action in and out along half a sine wave: slow at both ends.
class EaseSineInOut : public ActionInterval {
 public:
  static EaseSineInOut* create(ActionInterval* action);
  bool init(ActionInterval* action);
  ~EaseSineInOut() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  static float ease(float t);

 private:
  ActionInterval* inner_ = nullptr;
};

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> function);
  bool init(std::function<void()> function);
  void update(float t) override;

 private:
  std::function<void()> function_;
};

}  // namespace rt
