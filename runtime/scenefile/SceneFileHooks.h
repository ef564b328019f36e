#pragma once
// What a scene file asks of the objects it is read for. A file's node may name a member
// ("menu_item_bgm") and a menu item a selector ("touchButtonBgm"), each aimed at the file's
// root or at the owner the reader was given. Once the whole tree is built, the reader offers
// each member to its target's assigner and asks its target's resolver for each selector; a
// target that implements neither leaves the name unbound (a log line says so).
#include <string>

#include "runtime/widgets/MenuItem.h"

namespace rt {

class Node;

class SceneFileMemberAssigner {
 public:
  virtual ~SceneFileMemberAssigner() = default;
  // True when the name was taken (bound or deliberately ignored).
  virtual bool onAssignMember(Ref* target, const std::string& memberName, Node* node) = 0;
};

class SceneFileSelectorResolver {
 public:
  virtual ~SceneFileSelectorResolver() = default;
  // The callback for a menu item's selector, or an empty one when the name is not known.
  virtual MenuItem::Callback onResolveMenuSelector(Ref* target,
                                                   const std::string& selectorName) = 0;
};

}  // namespace rt
