/*
 * Turns seconds into progress: step adds dt to the elapsed total and passes update a fraction from
 * 0 to 1, which subclasses apply to their node. Starting again resets that progress, so one action
 * can be replayed.
 */
#include "runtime/actions/Action.h"

#include <algorithm>

namespace rt {

void Action::startWithTarget(Node* target) {
  target_ = target;
  originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::update(float) {}

bool Action::isDone() const { return true; }

bool ActionInterval::initWithDuration(float duration) {
  // A zero length would divide by zero; such an action finishes on its first step.
  duration_ = std::max(duration, 0.f);
  elapsed_ = 0;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
}

void ActionInterval::step(float dt) {
  // A negative dt counts as zero, so progress never runs backwards.
  elapsed_ += std::max(dt, 0.f);
  float t = duration_ > 0 ? std::min(1.f, elapsed_ / duration_) : 1.f;
  update(t);
}

bool ActionInterval::isDone() const { return elapsed_ >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float) {
  update(1);
  done_ = true;
}

}  // namespace rt
