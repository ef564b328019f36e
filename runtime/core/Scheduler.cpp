/*
 * Keeps node updates and keyed timers in one list and runs it once per update() call, with dt
 * multiplied by the time scale. A first pass fires updates and timers that are due, and a second
 * fires the late entries. During these passes a removal only sets a dead flag, and a new entry is
 * flagged fresh and passed over until the flags are cleared at the end. Outside them, compact()
 * erases dead entries at once.
 */
#include "runtime/core/Scheduler.h"

#include <algorithm>

#include "runtime/core/Node.h"

namespace rt {

// Updates use priority; timers use key, callback, interval, delay, elapsed and repeats. Each entry
// sits behind a unique_ptr, so an Entry& held by update() stays valid when a callback makes
// entries_ reallocate.
struct Scheduler::Entry {
  Node* target = nullptr;
  bool isUpdate = false;
  int priority = 0;
  std::string key;
  Callback callback;
  float interval = 0;
  float delay = 0;
  float elapsed = 0;
  int repeats = -1;  // < 0 forever
  // Set from the start when the delay is zero.
  bool delayDone = false;
  bool paused = false;
  bool dead = false;
  bool fresh = false;  // added during this update: waits for the next
  bool late = false;   // runs after every other entry of the frame
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Dead entries are skipped because a replaced timer can share its key with the new one until
// compact() runs. Updates have no key and never match.
Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key) const {
  for (const auto& entry : entries_) {
    if (!entry->dead && entry->target == target && !entry->isUpdate && entry->key == key) {
      return entry.get();
    }
  }
  return nullptr;
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
  for (auto& entry : entries_) {
    if (!entry->dead && entry->target == target && entry->isUpdate) {
      entry->priority = priority;
      return;
    }
  }
  auto entry = std::make_unique<Entry>();
  entry->target = target;
  entry->isUpdate = true;
  entry->priority = priority;
  entry->paused = paused;
  entry->fresh = updating_;
  // Stable by priority: a new update runs after those of equal priority.
  auto at = std::find_if(entries_.begin(), entries_.end(),
                         [&](const auto& e) { return e->isUpdate && e->priority > priority; });
  entries_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(Node* target) {
  for (auto& entry : entries_) {
    if (entry->target == target && entry->isUpdate) entry->dead = true;
  }
  if (!updating_) compact();
}

void Scheduler::schedule(Callback callback, Node* target, float interval, int repeats, float delay,
                         bool paused, const std::string& key) {
  // The old entry is marked, not erased, since its own callback may be the one calling schedule().
  if (Entry* old = find(target, key)) old->dead = true;
  auto entry = std::make_unique<Entry>();
  entry->target = target;
  entry->key = key;
  entry->callback = std::move(callback);
  entry->interval = std::max(0.f, interval);
  entry->repeats = repeats;
  entry->delay = std::max(0.f, delay);
  entry->delayDone = entry->delay <= 0;
  entry->paused = paused;
  entry->fresh = updating_;
  entries_.push_back(std::move(entry));
  if (!updating_) compact();
}

void Scheduler::scheduleLate(Callback callback, Node* target, bool paused, const std::string& key) {
  schedule(std::move(callback), target, 0, -1, 0, paused, key);
  // schedule() appends and compact() keeps the order, so the last entry is the one just made.
  entries_.back()->late = true;
}

void Scheduler::unschedule(const std::string& key, Node* target) {
  if (Entry* entry = find(target, key)) entry->dead = true;
  if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
  return find(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
  for (auto& entry : entries_) {
    if (entry->target == target) entry->dead = true;
  }
  if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
  for (auto& entry : entries_) entry->dead = true;
  if (!updating_) compact();
}

// Touches the entries present now; one added later follows its own paused argument.
void Scheduler::pauseTarget(Node* target) {
  for (auto& entry : entries_) {
    if (entry->target == target) entry->paused = true;
  }
}

void Scheduler::resumeTarget(Node* target) {
  for (auto& entry : entries_) {
    if (entry->target == target) entry->paused = false;
  }
}

bool Scheduler::isTargetPaused(const Node* target) const {
  for (const auto& entry : entries_) {
    // The first live entry answers for the whole target; a target with no entries counts as not
    // paused.
    if (!entry->dead && entry->target == target) return entry->paused;
  }
  return false;
}

size_t Scheduler::entryCount() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; });
}

void Scheduler::fire(Entry& entry, float dt) {
  // The callback may remove the node from the tree; keep it alive until the call returns.
  Node* target = entry.target;
  if (target) target->retain();
  if (entry.isUpdate) {
    target->update(dt);
  } else {
    // Repeats count the calls after the first. With 2, the calls leave 1, then 0, then a dead
    // entry: three calls in all.
    if (entry.repeats == 0)
      entry.dead = true;  // before the call, so it may reschedule
    else if (entry.repeats > 0)
      --entry.repeats;
    Callback call = entry.callback;  // the entry may be replaced during the call
    call(dt);
  }
  if (target) target->release();
}

void Scheduler::update(float dt) {
  // With a scale of 0, updates still run and receive a dt of 0, while the timers' elapsed time
  // stands still.
  dt *= timeScale_;
  updating_ = true;
  // Entries appended during the loop are marked fresh and skipped; the index loop tolerates
  // the vector growing.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (entry.dead || entry.paused || entry.fresh || entry.late) continue;
    if (entry.isUpdate) {
      fire(entry, dt);
      continue;
    }
    entry.elapsed += dt;
    if (!entry.delayDone) {
      if (entry.elapsed < entry.delay) continue;
      entry.delayDone = true;
      // With a delay of 0.5 s and elapsed at 0.52, late is 0.02: the callback receives 0.52, and
      // the 0.02 counts towards the next interval.
      float late = entry.elapsed - entry.delay;
      entry.elapsed = late;
      fire(entry, entry.delay + late);
      continue;
    }
    if (entry.interval <= 0) {
      float elapsed = entry.elapsed;
      entry.elapsed = 0;
      fire(entry, elapsed);
    } else if (entry.elapsed >= entry.interval) {
      float elapsed = entry.elapsed;
      // Keep the remainder so a 0.1 s timer at 60 fps does not drift.
      entry.elapsed -= entry.interval;
      // A timer fires at most once per frame. With an interval of 0.1 and elapsed at 0.25, 0.15 is
      // left, still a full interval, so the backlog is dropped and the callback receives 0.25.
      if (entry.elapsed >= entry.interval) entry.elapsed = 0;
      fire(entry, elapsed);
    }
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    // Late entries get the frame's dt directly and never accumulate elapsed time.
    if (entry.late && !entry.dead && !entry.paused && !entry.fresh) fire(entry, dt);
  }
  updating_ = false;
  // No index or Entry reference is in use any more, so dead entries can be freed.
  compact();
  for (auto& entry : entries_) entry->fresh = false;
}

void Scheduler::compact() {
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
      entries_.end());
}

}  // namespace rt
