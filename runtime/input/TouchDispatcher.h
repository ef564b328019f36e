#pragma once
// Decides who gets each touch.
//
// Single-touch handlers are asked in order of priority (lower first; among equals, the one
// registered last first, so a layer added on top answers before the one below). A handler
// claims a touch by answering true to its began event and then receives that touch's moves
// and its end or cancel. A claim by a handler that swallows hides the touch from every later
// handler and from the multi-touch sets. Multi-touch handlers then receive, in priority order,
// the set of touches nobody swallowed, phase by phase.
#include <memory>
#include <vector>

#include "runtime/input/Touch.h"

namespace rt {

class SingleTouchHandler {
 public:
  virtual ~SingleTouchHandler() = default;
  virtual bool onTouchBegan(Touch* touch) = 0;
  virtual void onTouchMoved(Touch*) {}
  virtual void onTouchEnded(Touch*) {}
  // A handler that does not care about cancels sees one as an end, so its count of
  // touches down never sticks.
  virtual void onTouchCancelled(Touch* touch) { onTouchEnded(touch); }
};

class MultiTouchHandler {
 public:
  virtual ~MultiTouchHandler() = default;
  virtual void onTouchesBegan(const std::vector<Touch*>&) {}
  virtual void onTouchesMoved(const std::vector<Touch*>&) {}
  virtual void onTouchesEnded(const std::vector<Touch*>&) {}
  virtual void onTouchesCancelled(const std::vector<Touch*>& touches) { onTouchesEnded(touches); }
};

class TouchDispatcher {
 public:
  enum class Phase { Began, Moved, Ended, Cancelled };

  TouchDispatcher();
  ~TouchDispatcher();
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  void addSingleTouchHandler(SingleTouchHandler* handler, int priority, bool swallows);
  void addMultiTouchHandler(MultiTouchHandler* handler, int priority);
  // Forgets the handler and its claims; safe while touches are being delivered.
  void removeHandler(const void* handler);
  bool hasHandler(const void* handler) const;

  // While disabled (during a scene fade) new touches are dropped; touches already down
  // still end normally.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // Entry points for the event loop and for tests, in design coordinates. One call may
  // carry several fingers of the same phase.
  struct Point {
    int id;
    Vec2 location;
  };
  void dispatch(Phase phase, const std::vector<Point>& points);
  void touchBegan(int id, Vec2 location) { dispatch(Phase::Began, {{id, location}}); }
  void touchMoved(int id, Vec2 location) { dispatch(Phase::Moved, {{id, location}}); }
  void touchEnded(int id, Vec2 location) { dispatch(Phase::Ended, {{id, location}}); }
  void touchCancelled(int id, Vec2 location) { dispatch(Phase::Cancelled, {{id, location}}); }
  // Cancels every touch that is down (the window lost focus, the game went to background).
  void cancelAll();

  size_t activeTouchCount() const { return active_.size(); }
  const Touch* findTouch(int id) const;

 private:
  struct Handler;
  struct Active;
  Active* find(int id);
  std::vector<Handler*> liveHandlers() const;
  void prune();

  std::vector<std::unique_ptr<Handler>> handlers_;
  std::vector<std::unique_ptr<Active>> active_;
  std::vector<std::unique_ptr<Active>> retired_;
  unsigned registrations_ = 0;
  int dispatching_ = 0;
  bool enabled_ = true;
};

}  // namespace rt
