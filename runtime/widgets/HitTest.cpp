#include "runtime/widgets/HitTest.h"

#include <cmath>

namespace rt {

bool IsShownInTree(const Node* node) {
  for (const Node* n = node; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return node != nullptr;
}

bool HitsNode(const Node* node, Vec2 world) {
  if (!node) return false;
  glm::mat3 toWorld = node->getNodeToWorldTransform();
  // A singular transform (a dialog at scale 0 before it opens) has no inverse to map through.
  if (std::fabs(glm::determinant(toWorld)) < 1e-9f) return false;
  glm::vec3 p = glm::inverse(toWorld) * glm::vec3(world.x, world.y, 1.f);
  const Size& size = node->getContentSize();
  return Rect(0, 0, size.width, size.height).containsPoint({p.x, p.y});
}

}  // namespace rt
