/*
 * Keeps one list of observers and calls those registered under a posted name. Removal only marks
 * an entry, and prune() erases marked entries once no post is running, because a callback may
 * remove observers or post again while the loop still walks the list by index.
 */
#include "runtime/core/NotificationCenter.h"

#include <algorithm>

namespace rt {

NotificationCenter* NotificationCenter::getInstance() {
  static NotificationCenter center;
  return &center;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name,
                                     Callback callback) {
  observers_.push_back({owner, name, std::move(callback), false});
}

void NotificationCenter::removeObserver(const void* owner) {
  for (auto& o : observers_) {
    if (o.owner == owner) o.removed = true;
  }
  // Erasing here during a post would shift later entries under the running index.
  if (posting_ == 0) prune();
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  for (auto& o : observers_) {
    if (o.owner == owner && o.name == name) o.removed = true;
  }
  if (posting_ == 0) prune();
}

void NotificationCenter::post(const std::string& name) {
  ++posting_;
  // The size is taken once, so entries appended by a callback lie beyond the loop's end.
  const size_t count = observers_.size();
  for (size_t i = 0; i < count; ++i) {
    if (observers_[i].removed || observers_[i].name != name) continue;
    Callback call = observers_[i].callback;  // the vector may grow during the call
    call();
  }
  // Only the outermost of nested posts prunes.
  if (--posting_ == 0) prune();
}

size_t NotificationCenter::observerCount() const {
  return std::count_if(observers_.begin(), observers_.end(),
                       [](const Observer& o) { return !o.removed; });
}

void NotificationCenter::prune() {
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [](const Observer& o) { return o.removed; }),
                   observers_.end());
}

}  // namespace rt
