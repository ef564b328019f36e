#pragma once
// Per-frame updates and timers of nodes. Targets are not retained: a node removes its entries
// when it is cleaned up or destroyed. Entries added while the scheduler runs start next frame;
// entries removed while it runs are skipped at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class Node;

class Scheduler {
 public:
  using Callback = std::function<void(float dt)>;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Calls target->update(dt) every frame; lower priorities run first.
  void scheduleUpdate(Node* target, int priority, bool paused);
  void unscheduleUpdate(Node* target);
  // `repeats` < 0 repeats forever; 0 fires once. An interval of 0 fires every frame. A timer
  // with the same key on the same target is replaced.
  void schedule(Callback callback, Node* target, float interval, int repeats, float delay,
                bool paused, const std::string& key);
  // Every frame after every update and timer of that frame, in the order scheduled: for
  // per-frame bookkeeping that must come after the screens have read it (touch records that
  // last one frame). Removed like a timer, by key.
  void scheduleLate(Callback callback, Node* target, bool paused, const std::string& key);
  void unschedule(const std::string& key, Node* target);
  bool isScheduled(const std::string& key, const Node* target) const;
  void unscheduleAllForTarget(Node* target);
  void unscheduleAll();

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;

  // Multiplies every dt; 0 freezes the game clock while frames go on.
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  void update(float dt);

  // Number of live entries (updates and timers), for leak checks in tests.
  size_t entryCount() const;

 private:
  struct Entry;
  Entry* find(const Node* target, const std::string& key) const;
  void fire(Entry& entry, float dt);
  void compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  bool updating_ = false;
  float timeScale_ = 1;
};

}  // namespace rt
