/*
 * Carries transforms, colour, lifecycle hooks and drawing from parent to child through a tree of
 * retained nodes. Insertion takes a reference and, under a running parent, sends the enter hooks;
 * removal sends the exit hooks, cleans up if asked and gives the reference back. running_ decides
 * whether those hooks fire and whether new timers and actions start held. The enter, exit and
 * cleanup walks go over a retained copy of the children, as hooks may change the list. Z-order
 * changes only set reorderDirty_, and visit sorts before it draws.
 */
#include "runtime/core/Node.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "runtime/actions/Action.h"
#include "runtime/actions/ActionManager.h"
#include "runtime/core/Director.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Scheduler.h"

namespace rt {

namespace {
// Increases with every insertion, so equal z-orders draw in the order children arrived.
unsigned g_nextArrival = 1;
}  // namespace

Node::Node() = default;

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::~Node() {
  // Only reachable once no parent, action or timer holds the node.
  scheduler().unscheduleAllForTarget(this);
  actionManager().removeAllActionsFromTarget(this);
  // A child retained elsewhere outlives this node, so its parent pointer is cleared before the
  // release. No exit hook or cleanup runs here.
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
}

Scheduler& Node::scheduler() const { return Director::getInstance()->getScheduler(); }

ActionManager& Node::actionManager() const { return Director::getInstance()->getActionManager(); }

// --- Geometry ---------------------------------------------------------------------------------

void Node::setPosition(Vec2 position) { position_ = position; }

void Node::setAnchorPoint(Vec2 anchor) { anchorPoint_ = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }

void Node::setContentSize(const Size& size) { contentSize_ = size; }

// Writes both fields directly: an override of setScaleX or setScaleY sees calls of the two-value
// form but not of this one.
void Node::setScale(float scale) {
  scaleX_ = scale;
  scaleY_ = scale;
}

void Node::setScale(float scaleX, float scaleY) {
  setScaleX(scaleX);
  setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }

void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }

void Node::setRotation(float degrees) { rotation_ = degrees; }

glm::mat3 Node::getNodeToParentTransform() const {
  // position * rotation * scale * (-anchor): the anchor point lands on the position and the
  // node turns and scales about it.
  Vec2 anchor = ignoreAnchorPointForPosition_ ? Vec2() : getAnchorPointInPoints();
  float radians = -rotation_ * 3.14159265358979323846f / 180.f;  // clockwise on screen, y up
  float c = std::cos(radians), s = std::sin(radians);
  glm::mat3 m(1.f);
  m[0][0] = c * scaleX_;
  m[0][1] = s * scaleX_;
  m[1][0] = -s * scaleY_;
  m[1][1] = c * scaleY_;
  // Example: content 100 x 50, anchor (0.5, 0.5), scale 2, no rotation, position (300, 200). The
  // anchor is (50, 25) in points, so the translation is (300 - 100, 200 - 50) = (200, 150), and
  // local (50, 25) lands on (300, 200) again.
  m[2][0] = position_.x - (m[0][0] * anchor.x + m[1][0] * anchor.y);
  m[2][1] = position_.y - (m[0][1] * anchor.x + m[1][1] * anchor.y);
  return m;
}

glm::mat3 Node::getNodeToWorldTransform() const {
  glm::mat3 m = getNodeToParentTransform();
  // Each ancestor multiplies from the left, so a point passes through this node's transform first
  // and the root's last.
  for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentTransform() * m;
  return m;
}

// Needs a nonzero scale on both axes here and in every ancestor, since a matrix with a zero scale
// has no inverse.
glm::mat3 Node::getWorldToNodeTransform() const { return glm::inverse(getNodeToWorldTransform()); }

Vec2 Node::convertToNodeSpace(Vec2 world) const {
  glm::vec3 p = getWorldToNodeTransform() * glm::vec3(world.x, world.y, 1.f);
  return {p.x, p.y};
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
  glm::vec3 p = getNodeToWorldTransform() * glm::vec3(local.x, local.y, 1.f);
  return {p.x, p.y};
}

Rect Node::getBoundingBox() const {
  glm::mat3 m = getNodeToParentTransform();
  const float w = contentSize_.width, h = contentSize_.height;
  // All four corners are mapped because under rotation or negative scale any of them can be the
  // extreme. A 100 x 50 node turned by 90 degrees gives a box about 50 wide and 100 high.
  const glm::vec3 corners[4] = {m * glm::vec3(0, 0, 1), m * glm::vec3(w, 0, 1),
                                m * glm::vec3(0, h, 1), m * glm::vec3(w, h, 1)};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const auto& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- Tree -------------------------------------------------------------------------------------

// Each form inserts by itself rather than through another (virtual) form: a subclass that
// overrides two forms and calls the base from both must see each child once.
void Node::addChild(Node* child) {
  if (adopts(child)) insertChild(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZOrder) {
  if (adopts(child)) insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  if (!adopts(child)) return;
  child->tag_ = tag;
  insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (!adopts(child)) return;
  child->name_ = name;
  insertChild(child, localZOrder);
}

// A refused child is dropped without a report. The callers ask here before they write a tag or
// name, so a refused child keeps its old ones. To move a node, remove it from its old parent
// first.
bool Node::adopts(Node* child) const {
  return child && child != this && !child->parent_ && acceptsChild(child);  // a node has one parent
}

bool Node::acceptsChild(Node*) const { return true; }

void Node::insertChild(Node* child, int localZOrder) {
  child->retain();
  child->parent_ = this;
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = g_nextArrival++;
  children_.push_back(child);
  reorderDirty_ = true;
  // Brings the child's displayed values up to date at once, as they are stored and not worked out
  // when drawing.
  if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
  if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
  // A child that joins a running parent has missed the parent's own enter walk, so it gets both
  // hooks here. Otherwise the parent's onEnter reaches it later.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::removeChild(Node* child, bool cleanup) {
  // Searched, not read from the child: while all children are being removed the list is
  // already empty but their parent is still this node.
  if (!child || std::find(children_.begin(), children_.end(), child) == children_.end()) return;
  // The exit hooks run while the child is still linked, so getParent and getScene still work
  // inside them.
  if (running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  // Without cleanup a child leaving a running parent keeps its timers and actions, paused by
  // onExit, and its next onEnter resumes them.
  if (cleanup) child->cleanup();
  // Looked up after the hooks: an exit hook may have removed siblings, so a place found
  // before could now be another child's or past the end.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;  // a hook took it out already
  child->parent_ = nullptr;
  children_.erase(it);
  // May destroy the child, so nothing may touch it after this.
  child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Take the list first: an exit hook may add or remove children of this node.
  std::vector<Node*> leaving;
  leaving.swap(children_);
  // Children that a hook adds to this node meanwhile go into the emptied children_ and stay there
  // after the call.
  for (Node* child : leaving) {
    if (running_) {
      child->onExitTransitionDidStart();
      child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
  }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only and returns the first match. Sorting rearranges the list, so with
// duplicate tags the child found can differ after a z-order change.
Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

// Climbs to the root, which may be this node itself. A tree whose root is not a Scene gives
// nullptr.
Scene* Node::getScene() const {
  const Node* node = this;
  while (node->parent_) node = node->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// Keeps the arrival number, so among siblings of equal z the child takes its place by when it was
// added.
void Node::setLocalZOrder(int z) {
  if (localZOrder_ == z) return;
  localZOrder_ = z;
  if (parent_) parent_->reorderDirty_ = true;
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) return;
  // A fresh arrival number puts the child on top of its siblings of equal z, even when its own z
  // stays the same.
  child->orderOfArrival_ = g_nextArrival++;
  child->localZOrder_ = localZOrder;
  reorderDirty_ = true;
}

void Node::sortAllChildren() {
  if (!reorderDirty_) return;
  // Example: children with (z, arrival) of (1, 4), (0, 9), (0, 2) end up as (0, 2), (0, 9), (1,
  // 4).
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  reorderDirty_ = false;
}

// --- Colour -----------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
  opacity_ = opacity;
  // A parent that doesn't cascade counts as fully opaque, as does having no parent.
  uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
  updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  // The product is computed as int, so it can't overflow, and the division rounds down: 128 under
  // a parent's 128 gives 16384 / 255 = 64. A parent value of 255 leaves the opacity unchanged.
  displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
  // The walk down stops at the first node that doesn't cascade; its children keep their displayed
  // values.
  if (cascadeOpacity_) {
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
  }
}

void Node::setColor(const Color3B& color) {
  color_ = color;
  Color3B parentColor =
      (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
  updateDisplayedColor(parentColor);
}

// Works as updateDisplayedOpacity does, channel by channel, with white as the neutral parent: red
// 200 under red 128 gives 25600 / 255 = 100.
void Node::updateDisplayedColor(const Color3B& parentColor) {
  displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * parentColor.r / 255),
                            static_cast<uint8_t>(color_.g * parentColor.g / 255),
                            static_cast<uint8_t>(color_.b * parentColor.b / 255));
  if (cascadeColor_) {
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
  }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  cascadeOpacity_ = enabled;
  // Switching off passes 255 to take this node's share out of the children again; otherwise they
  // would stay dimmed.
  for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
  cascadeColor_ = enabled;
  for (Node* child : children_)
    child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
}

// --- Actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  // Passes !running_ so that an action given to a node outside the running scene is held until
  // onEnter calls resume. The timer calls below do the same.
  actionManager().addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { actionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
  return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- Timers -----------------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduler().scheduleUpdate(this, 0, !running_); }

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(Callback callback, float interval, const std::string& key) {
  // The -1 repeats without end and the 0 is the delay. scheduleOnce passes 0 repeats and its own
  // delay instead.
  scheduler().schedule(std::move(callback), this, interval, -1, 0, !running_, key);
}

void Node::scheduleLate(Callback callback, const std::string& key) {
  scheduler().scheduleLate(std::move(callback), this, !running_, key);
}

void Node::scheduleOnce(Callback callback, float delay, const std::string& key) {
  scheduler().schedule(std::move(callback), this, 0, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

// Acts on this node alone. Descendants are paused and resumed by their own onExit and onEnter.
void Node::pause() {
  scheduler().pauseTarget(this);
  actionManager().pauseTarget(this);
}

void Node::resume() {
  scheduler().resumeTarget(this);
  actionManager().resumeTarget(this);
}

// --- Lifecycle --------------------------------------------------------------------------------

void Node::onEnter() {
  // Set before the children are copied: a child added by a hook during the walk enters through
  // insertChild and isn't in the copy, so it enters once.
  running_ = true;
  // A copy: an enter hook may change the children.
  std::vector<Node*> children = children_;
  for (Node* child : children) child->retain();
  for (Node* child : children) {
    // A sibling's hook may have removed this child. The extra reference keeps it alive until here,
    // and the parent test then skips it.
    if (child->parent_ == this) child->onEnter();
    child->release();
  }
  resume();
}

// Reaches the children only through this base version, so an override must call it or its subtree
// misses the hook. The same holds for the other lifecycle methods.
void Node::onEnterTransitionDidFinish() {
  std::vector<Node*> children = children_;
  for (Node* child : children) child->retain();
  for (Node* child : children) {
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
    child->release();
  }
}

// running_ stays true through this walk, so a child added by a hook here enters at once and is
// still reached by onExit.
void Node::onExitTransitionDidStart() {
  std::vector<Node*> children = children_;
  for (Node* child : children) child->retain();
  for (Node* child : children) {
    if (child->parent_ == this) child->onExitTransitionDidStart();
    child->release();
  }
}

void Node::onExit() {
  // Pausing and clearing running_ come before the children exit: a child added by one of their
  // hooks then isn't entered, and timers started on this node by those hooks begin held.
  pause();
  running_ = false;
  std::vector<Node*> children = children_;
  for (Node* child : children) child->retain();
  for (Node* child : children) {
    if (child->parent_ == this) child->onExit();
    child->release();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  std::vector<Node*> children = children_;
  for (Node* child : children) child->retain();
  for (Node* child : children) {
    // Unlike the hook walks this has no parent test, so a child that left during the walk still
    // has its timers and actions stopped.
    child->cleanup();
    child->release();
  }
}

// --- Drawing ----------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const glm::mat3& parentToWorld) {
  // Hides the whole subtree but affects drawing only; timers and actions go on.
  if (!visible_) return;
  glm::mat3 nodeToWorld = parentToWorld * getNodeToParentTransform();
  sortAllChildren();
  size_t i = 0;
  // The index carries over to the second loop, so each child is visited on one side of this node's
  // own drawing. With z of -1, 0 and 2 the order is -1, this node, 0, 2.
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
    children_[i]->visit(renderer, nodeToWorld);
  draw(renderer, nodeToWorld);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, nodeToWorld);
}

// A plain node draws nothing itself and serves to group and place its children.
void Node::draw(Renderer&, const glm::mat3&) {}

}  // namespace rt
