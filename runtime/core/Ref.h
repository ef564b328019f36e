#pragma once
// Reference counting for runtime objects. A new object starts with one reference owned by
// whoever made it; `create()` functions hand that reference to the autorelease pool, which the
// director drains once per frame, so an object nobody retained is gone by the next frame.
#include <cstddef>
#include <vector>

namespace rt {

class Ref {
 public:
  void retain();
  // Deletes the object when the last reference goes.
  void release();
  // Gives one reference to the current pool; returns this for chaining inside `create()`.
  Ref* autorelease();
  unsigned getReferenceCount() const { return referenceCount_; }
  virtual ~Ref();

 protected:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

 private:
  unsigned referenceCount_ = 1;
};

class AutoreleasePool {
 public:
  static AutoreleasePool& current();
  void add(Ref* object);
  // Releases every object given since the last drain. Objects autoreleased while
  // draining (a destructor making a new object) wait for the next drain.
  void clear();
  bool contains(const Ref* object) const;
  std::size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
};

// Builds the usual `static T* create(args)`: construct, init, autorelease, or nullptr.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new T();
  if (!object->init(static_cast<Args&&>(args)...)) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

// The same with an init of another name: `init(object)` answers whether it took.
template <class T, class Init>
T* createAutoreleasedWith(Init&& init) {
  T* object = new T();
  if (!init(object)) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace rt
