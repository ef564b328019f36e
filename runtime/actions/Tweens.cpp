/*
 * Moves, scales and fades a node by blending from a value read at start towards an end value. Each
 * update computes the property afresh from the fraction instead of adding to the last result, so
 * frame length builds up no error. Once stop clears the target, updates do nothing.
 */
#include "runtime/actions/Tweens.h"

#include <cmath>

#include "runtime/core/Node.h"

namespace rt {

MoveTo* MoveTo::create(float duration, Vec2 position) {
  return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, Vec2 position) {
  end_ = position;
  return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read at start rather than at creation, so inside a Sequence the move begins where the previous
  // action left the node.
  start_ = target->getPosition();
}

void MoveTo::update(float t) {
  // The end point is set directly, so rounding in the blend cannot leave the node slightly off.
  if (target_) target_->setPosition(t >= 1 ? end_ : start_ + (end_ - start_) * t);
}

MoveBy* MoveBy::create(float duration, Vec2 delta) {
  return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, Vec2 delta) {
  delta_ = delta;
  return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Each start takes the current position as its base, so a repeated MoveBy travels on by delta_
  // every round.
  start_ = target->getPosition();
}

void MoveBy::update(float t) {
  if (target_) target_->setPosition(start_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
  return createAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
  endX_ = scaleX;
  endY_ = scaleY;
  return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  if (t >= 1) {
    target_->setScale(endX_, endY_);
  } else {
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
  }
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
  end_ = opacity;
  return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (!target_) return;
  // Works in both directions: from 200 to 100 at t = 0.25 gives 175.
  float value = start_ + (float(end_) - float(start_)) * t;
  // Rounds to the nearest step where a bare cast would cut off: 127.5 becomes 128.
  target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

}  // namespace rt
