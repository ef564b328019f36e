#pragma once
// Named broadcasts inside the process ("event_come_to_foreground", "event_renderer_reset").
// Observers are keyed by an owner pointer so one call removes everything an object added.
#include <functional>
#include <string>
#include <vector>

namespace rt {

inline constexpr const char* kEventComeToForeground = "event_come_to_foreground";
inline constexpr const char* kEventRendererReset = "event_renderer_reset";

class NotificationCenter {
 public:
  using Callback = std::function<void()>;

  static NotificationCenter* getInstance();

  void addObserver(const void* owner, const std::string& name, Callback callback);
  void removeObserver(const void* owner);
  void removeObserver(const void* owner, const std::string& name);
  // Calls every observer of `name` in the order they were added. Observers added during
  // the post wait for the next one; observers removed during it are not called.
  void post(const std::string& name);
  size_t observerCount() const;

 private:
  struct Observer {
    const void* owner;
    std::string name;
    Callback callback;
    bool removed;
  };
  void prune();

  std::vector<Observer> observers_;
  int posting_ = 0;
};

}  // namespace rt
