#pragma once
// What every widget asks before it takes a touch. A layer registers its touch handler whatever
// its visibility, so a menu hidden under a dialog, or a button in a frame shrunk to nothing,
// would still answer; these tests say no for them.
#include "runtime/core/Node.h"

namespace rt {

// The node and every ancestor up to the root are visible.
bool IsShownInTree(const Node* node);

// `world` (design coordinates) falls inside the node's own rectangle, from (0, 0) to its
// content size, through every scale and move of its ancestors. A node scaled to nothing on
// either axis is hit by nothing.
bool HitsNode(const Node* node, Vec2 world);

}  // namespace rt
