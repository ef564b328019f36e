/*
 * Drives inner actions through the same start, update and stop calls as any other action. Sequence
 * and EaseSineInOut pass fractions to the inner update, so the inner elapsed time does not
 * advance, while RepeatForever steps its inner action in seconds and reads that time back. Each
 * wrapper retains what it wraps until its destructor.
 */
#include "runtime/actions/Composites.h"

#include <cmath>
#include <numbers>

#include "runtime/core/Node.h"

namespace rt {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  float total = 0;
  // Every entry is checked before any is retained, so a null one fails init with actions_ still
  // empty.
  for (FiniteTimeAction* action : actions) {
    if (!action) return false;
  }
  for (FiniteTimeAction* action : actions) {
    action->retain();
    actions_.push_back(action);
    total += action->getDuration();
  }
  return initWithDuration(total);
}

Sequence::~Sequence() {
  for (FiniteTimeAction* action : actions_) action->release();
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  // Earlier actions were already stopped by update and later ones never started, so only a started
  // current action needs stopping.
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  ActionInterval::stop();
}

void Sequence::update(float t) {
  Node* target = target_;
  // At the end the exact duration is used, and finished is forced below, so rounding cannot leave
  // the last action short.
  float now = t >= 1 ? duration_ : t * duration_;
  float begin = 0;
  // With lengths 1 and 3 and t = 0.5, now is 2: the first action gets update(1) and stop, begin
  // becomes 1, and the second is updated to (2 - 1) / 3.
  for (size_t i = 0; i < current_; ++i) begin += actions_[i]->getDuration();
  while (current_ < actions_.size()) {
    FiniteTimeAction* action = actions_[current_];
    float length = action->getDuration();
    if (!currentStarted_) {
      action->startWithTarget(target);
      currentStarted_ = true;
    }
    // A zero-length action finishes as soon as its begin is reached, so one update can run several
    // in a row.
    bool finished = t >= 1 || now >= begin + length;
    if (!finished) {
      action->update(length > 0 ? (now - begin) / length : 1);
      return;
    }
    action->update(1);
    action->stop();
    ++current_;
    currentStarted_ = false;
    begin += length;
    // A call-function in the sequence may have stopped this very sequence.
    if (!target_) return;
  }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
  return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
  if (!action) return false;
  action->retain();
  inner_ = action;
  return true;
}

RepeatForever::~RepeatForever() {
  if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  inner_->step(dt);
  // At most a few rounds a frame: an empty inner action must not spin forever.
  for (int round = 0; round < 16 && inner_->isDone() && target_; ++round) {
    // Read before the restart, which sets the elapsed time back to zero. With an inner length of
    // 0.5, a step of 1.2 leaves 0.7, then 0.2 after a second restart.
    float overshoot = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    inner_->startWithTarget(target_);
    if (overshoot <= 0 || inner_->getDuration() <= 0) break;
    inner_->step(overshoot);
  }
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
  return createAutoreleased<EaseSineInOut>(action);
}

bool EaseSineInOut::init(ActionInterval* action) {
  if (!action) return false;
  action->retain();
  inner_ = action;
  return initWithDuration(action->getDuration());
}

EaseSineInOut::~EaseSineInOut() {
  if (inner_) inner_->release();
}

void EaseSineInOut::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void EaseSineInOut::stop() {
  inner_->stop();
  ActionInterval::stop();
}

// Maps 0.25 to about 0.15, 0.5 to 0.5 and 0.75 to about 0.85.
float EaseSineInOut::ease(float t) { return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1); }

void EaseSineInOut::update(float t) { inner_->update(t >= 1 ? 1 : ease(t)); }

CallFunc* CallFunc::create(std::function<void()> function) {
  return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
  function_ = std::move(function);
  return true;
}

// Ignores the fraction and calls on every update, so it relies on its driver to update it once per
// start, as ActionInstant::step and Sequence do.
void CallFunc::update(float) {
  if (function_) function_();
}

}  // namespace rt
