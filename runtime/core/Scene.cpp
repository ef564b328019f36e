/*
 * Sets up a scene after its base initialises, sized to the director's window and anchored at its
 * centre.
 */
#include "runtime/core/Scene.h"

#include "runtime/core/Director.h"

namespace rt {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

}  // namespace rt
