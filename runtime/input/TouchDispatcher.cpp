/*
 * Keeps one record per finger that is down and routes each phase through it. dispatch() first
 * updates the records, then offers the touches to single-touch handlers, then passes the
 * unswallowed ones to multi-touch handlers as a set. What a touch's began decides, its claimants
 * and its place in the sets, governs where its later phases go. Handlers may add or remove
 * handlers or dispatch again from inside a callback, so removed handlers and finished touches are
 * only marked or set aside, and freed when the outermost dispatch() returns.
 */
#include "runtime/input/TouchDispatcher.h"

#include <algorithm>

namespace rt {

struct TouchDispatcher::Handler {
  SingleTouchHandler* single = nullptr;
  MultiTouchHandler* multi = nullptr;
  int priority = 0;
  bool swallows = false;
  // A rising number that breaks ties between equal priorities in liveHandlers().
  unsigned registration = 0;
  bool removed = false;
  const void* key() const {
    return single ? static_cast<const void*>(single) : static_cast<const void*>(multi);
  }
};

struct TouchDispatcher::Active {
  explicit Active(int id, Vec2 at) : touch(id, at) {}
  Touch touch;
  std::vector<Handler*> claimants;
  bool swallowed = false;
  bool finished = false;  // ended or cancelled, perhaps by a handler during an outer delivery
  bool inSets = false;    // the multi-touch handlers saw it begin, so they hear the rest
};

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addSingleTouchHandler(SingleTouchHandler* handler, int priority,
                                            bool swallows) {
  if (!handler || hasHandler(handler)) return;
  auto h = std::make_unique<Handler>();
  h->single = handler;
  h->priority = priority;
  h->swallows = swallows;
  h->registration = ++registrations_;
  handlers_.push_back(std::move(h));
}

void TouchDispatcher::addMultiTouchHandler(MultiTouchHandler* handler, int priority) {
  if (!handler || hasHandler(handler)) return;
  auto h = std::make_unique<Handler>();
  h->multi = handler;
  h->priority = priority;
  h->registration = ++registrations_;
  handlers_.push_back(std::move(h));
}

void TouchDispatcher::removeHandler(const void* handler) {
  for (auto& h : handlers_) {
    if (!h->removed && h->key() == handler) {
      // Only marked here, because a running dispatch() may still hold a pointer to this entry in
      // its own lists. prune() frees it once no delivery is in progress.
      h->removed = true;
      for (auto& active : active_) {
        auto& c = active->claimants;
        c.erase(std::remove(c.begin(), c.end(), h.get()), c.end());
      }
    }
  }
  if (dispatching_ == 0) prune();
}

bool TouchDispatcher::hasHandler(const void* handler) const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [&](const auto& h) { return !h->removed && h->key() == handler; });
}

void TouchDispatcher::prune() {
  handlers_.erase(
      std::remove_if(handlers_.begin(), handlers_.end(), [](const auto& h) { return h->removed; }),
      handlers_.end());
}

// Builds a sorted snapshot, leaving handlers_ in registration order. With priorities 0, 0 and 5
// registered in that order, the result is the second, the first, then the third. A handler added
// during a delivery is not in that delivery's snapshot and first hears the next dispatch.
std::vector<TouchDispatcher::Handler*> TouchDispatcher::liveHandlers() const {
  std::vector<Handler*> order;
  for (const auto& h : handlers_) {
    if (!h->removed) order.push_back(h.get());
  }
  std::sort(order.begin(), order.end(), [](const Handler* a, const Handler* b) {
    if (a->priority != b->priority) return a->priority < b->priority;
    return a->registration > b->registration;
  });
  return order;
}

TouchDispatcher::Active* TouchDispatcher::find(int id) {
  for (auto& active : active_) {
    if (active->touch.getID() == id) return active.get();
  }
  return nullptr;
}

const Touch* TouchDispatcher::findTouch(int id) const {
  for (const auto& active : active_) {
    if (active->touch.getID() == id) return &active->touch;
  }
  return nullptr;
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<Point>& points) {
  // Counts nested calls, since a handler may dispatch from its callback. Cleanup waits until this
  // falls back to 0.
  ++dispatching_;
  std::vector<Active*> touches;
  for (const Point& point : points) {
    Active* active = find(point.id);
    if (phase == Phase::Began) {
      // A second began for an id still down means its end was lost: end it first.
      if (active) dispatch(Phase::Cancelled, {{point.id, active->touch.getLocation()}});
      // Checked after the cancel above, so a stale touch is closed even while input is disabled.
      if (!enabled_) continue;
      active_.push_back(std::make_unique<Active>(point.id, point.location));
      touches.push_back(active_.back().get());
    } else {
      if (!active) continue;  // a touch that began while input was off, or never began
      // A finger named twice in one event moves once and ends once.
      if (std::find(touches.begin(), touches.end(), active) != touches.end()) continue;
      active->touch.moveTo(point.location);
      touches.push_back(active);
    }
  }
  if (phase == Phase::Ended || phase == Phase::Cancelled) {
    // Kept in retired_ until the outermost delivery returns: a handler may cancel every
    // touch while an outer call is still handing one of them round.
    for (Active* active : touches) {
      // Set before any handler is called, so an outer delivery that still lists this touch can see
      // that it is over.
      active->finished = true;
      auto it = std::find_if(active_.begin(), active_.end(),
                             [&](const auto& a) { return a.get() == active; });
      retired_.push_back(std::move(*it));
      active_.erase(it);
    }
  }

  std::vector<Handler*> order = liveHandlers();
  // Single-touch handlers first.
  const bool ending = phase == Phase::Ended || phase == Phase::Cancelled;
  for (Active* active : touches) {
    Touch* touch = &active->touch;
    // An inner call may have ended this touch since the list was built. Its handlers have then
    // heard the end, and a began or move after that would be out of order.
    if (active->finished && !ending) continue;
    if (phase == Phase::Began) {
      for (Handler* h : order) {
        if (active->finished) break;
        if (!h->single || h->removed) continue;
        // The handler may remove itself inside onTouchBegan, so the flag is read again after the
        // call and a claim by a removed handler is not recorded.
        if (h->single->onTouchBegan(touch) && !h->removed) {
          active->claimants.push_back(h);
          if (h->swallows) {
            active->swallowed = true;
            break;
          }
        }
      }
      continue;
    }
    // A copy, because removeHandler() erases from active->claimants and a callback may call it
    // during this loop.
    std::vector<Handler*> claimants = active->claimants;
    for (Handler* h : claimants) {
      if (h->removed) continue;
      switch (phase) {
        case Phase::Moved: h->single->onTouchMoved(touch); break;
        case Phase::Ended: h->single->onTouchEnded(touch); break;
        case Phase::Cancelled: h->single->onTouchCancelled(touch); break;
        case Phase::Began: break;
      }
    }
  }
  // Then the multi-touch handlers, with what nobody swallowed.
  std::vector<Touch*> left;
  // If two fingers begin together and the first is swallowed, the set holds only the second. The
  // first never gets inSets, so its moves and its end stay out of later sets too.
  for (Active* active : touches) {
    if (phase == Phase::Began) {
      if (active->swallowed || active->finished) continue;
      active->inSets = true;
    } else if (!active->inSets || (active->finished && !ending)) {
      continue;
    }
    left.push_back(&active->touch);
  }
  if (!left.empty()) {
    for (Handler* h : order) {
      if (!h->multi || h->removed) continue;
      switch (phase) {
        case Phase::Began: h->multi->onTouchesBegan(left); break;
        case Phase::Moved: h->multi->onTouchesMoved(left); break;
        case Phase::Ended: h->multi->onTouchesEnded(left); break;
        case Phase::Cancelled: h->multi->onTouchesCancelled(left); break;
      }
    }
  }
  // Only the outermost call frees anything, as the pointers in order and touches of every
  // enclosing call must stay valid until then.
  if (--dispatching_ == 0) {
    prune();
    retired_.clear();
  }
}

void TouchDispatcher::cancelAll() {
  // The points are copied out first because dispatch() removes entries from active_ as it works.
  std::vector<Point> points;
  for (const auto& active : active_)
    points.push_back({active->touch.getID(), active->touch.getLocation()});
  if (!points.empty()) dispatch(Phase::Cancelled, points);
}

}  // namespace rt
