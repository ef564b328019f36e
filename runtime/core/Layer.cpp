/*
 * Keeps a layer's entry in the touch dispatcher in step with two conditions: touches enabled and
 * the node running. Entering, leaving and switching touches on or off add or remove the entry.
 * Mode, priority and swallowing are handed over only at registration, so changing one while
 * registered removes the entry and adds it again.
 */
#include "runtime/core/Layer.h"

#include "runtime/core/Director.h"

namespace rt {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

Layer::~Layer() { unregisterTouches(); }

bool Layer::onTouchBegan(Touch*) { return false; }

void Layer::registerTouches() {
  TouchDispatcher& dispatcher = Director::getInstance()->getTouchDispatcher();
  if (touchMode_ == TouchMode::OneByOne) {
    dispatcher.addSingleTouchHandler(this, touchPriority_, swallowsTouches_);
  } else {
    dispatcher.addMultiTouchHandler(this, touchPriority_);
  }
}

// Removes both handler kinds whatever the mode, so no caller has to know which was added.
void Layer::unregisterTouches() {
  TouchDispatcher& dispatcher = Director::getInstance()->getTouchDispatcher();
  dispatcher.removeHandler(static_cast<SingleTouchHandler*>(this));
  dispatcher.removeHandler(static_cast<MultiTouchHandler*>(this));
}

void Layer::setTouchEnabled(bool enabled) {
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  // Outside the running scene only the flag changes; onEnter registers later.
  if (!running_) return;
  if (enabled)
    registerTouches();
  else
    unregisterTouches();
}

void Layer::setTouchMode(TouchMode mode) {
  if (touchMode_ == mode) return;
  if (touchEnabled_ && running_) unregisterTouches();
  touchMode_ = mode;
  if (touchEnabled_ && running_) registerTouches();
}

void Layer::setTouchPriority(int priority) {
  if (touchPriority_ == priority) return;
  if (touchEnabled_ && running_) unregisterTouches();
  touchPriority_ = priority;
  if (touchEnabled_ && running_) registerTouches();
}

void Layer::setSwallowsTouches(bool swallows) {
  if (swallowsTouches_ == swallows) return;
  if (touchEnabled_ && running_) unregisterTouches();
  swallowsTouches_ = swallows;
  if (touchEnabled_ && running_) registerTouches();
}

void Layer::onEnter() {
  // Comes before the base call enters the children, so a parent layer registers ahead of its child
  // layers.
  if (touchEnabled_) registerTouches();
  Node::onEnter();
}

void Layer::onExit() {
  if (touchEnabled_) unregisterTouches();
  Node::onExit();
}

}  // namespace rt
