/*
 * Counts references and deletes an object when its count reaches zero. The pool adds no reference
 * of its own: it takes over one and gives it up in clear(), once for each time the object was
 * added.
 */
#include "runtime/core/Ref.h"

#include <algorithm>
#include <cassert>

namespace rt {

void Ref::retain() {
  assert(referenceCount_ > 0);
  ++referenceCount_;
}

void Ref::release() {
  assert(referenceCount_ > 0);
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::current().add(this);
  return this;
}

Ref::~Ref() = default;

AutoreleasePool& AutoreleasePool::current() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
  std::vector<Ref*> draining;
  // An add() during the loop then grows objects_, not the vector being walked.
  draining.swap(objects_);
  for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace rt
