#pragma once
// The root of what the director shows: a node the size of the design area.
#include "runtime/core/Node.h"

namespace rt {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
};

}  // namespace rt
