#pragma once
// The scene-graph node: a place in the tree with a transform, a colour, timers and actions.
// Children are retained by their parent. Positions are in the parent's space (design units,
// origin bottom-left, y up); a node's own space runs from (0, 0) to its content size.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Ref.h"
#include "runtime/core/Types.h"

namespace rt {

class Renderer;
class Action;
class Scheduler;
class ActionManager;
class Scene;

class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;
  using Callback = std::function<void(float dt)>;

  // Prefer create(): it initialises and autoreleases. Subclasses construct through here.
  Node();
  static Node* create();
  virtual bool init();
  ~Node() override;

  // --- Geometry -----------------------------------------------------------------------
  virtual void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

  // Fraction of the content size that sits at the position: (0.5, 0.5) centres the node.
  virtual void setAnchorPoint(Vec2 anchor);
  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  Vec2 getAnchorPointInPoints() const;
  // Scenes and layers are placed by their bottom-left corner whatever their anchor.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }

  virtual void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  // The x scale; callers that scale uniformly read this.
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  // Degrees, clockwise on screen.
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }

  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }

  // Maps this node's space to its parent's.
  glm::mat3 getNodeToParentTransform() const;
  // Maps this node's space to design coordinates (through every ancestor).
  glm::mat3 getNodeToWorldTransform() const;
  glm::mat3 getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(Vec2 world) const;
  Vec2 convertToWorldSpace(Vec2 local) const;
  // The node's rectangle (0..content size) in its parent's space.
  Rect getBoundingBox() const;

  // --- Tree -----------------------------------------------------------------------------
  // Every form is overridable on its own; none calls another.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  // Removing a child ends its timers and actions when `cleanup` is true.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeAllChildren();
  void removeAllChildrenWithCleanup(bool cleanup);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);

  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  // The scene this node is part of, or nullptr.
  Scene* getScene() const;

  // Equal z keeps the order of arrival: the child added later draws on top.
  virtual void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZOrder_; }
  void reorderChild(Node* child, int localZOrder);
  void sortAllChildren();

  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }

  // --- Colour and opacity -------------------------------------------------------------
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return opacity_; }
  // Own opacity times the cascading ancestors' (what is drawn).
  uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return color_; }
  const Color3B& getDisplayedColor() const { return displayedColor_; }
  void setCascadeOpacityEnabled(bool enabled);
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool enabled);
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void updateDisplayedColor(const Color3B& parentColor);

  // --- Actions --------------------------------------------------------------------------
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // --- Timers ---------------------------------------------------------------------------
  // Calls update(dt) every frame while the node is in the running scene.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);
  // Repeats every `interval` seconds (0: every frame) until unscheduled.
  void schedule(Callback callback, float interval, const std::string& key);
  void schedule(Callback callback, const std::string& key) {
    schedule(std::move(callback), 0, key);
  }
  // Every frame after all updates and timers (see Scheduler::scheduleLate).
  void scheduleLate(Callback callback, const std::string& key);
  // Fires once, `delay` seconds from now.
  void scheduleOnce(Callback callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();
  // Holds timers and actions without losing them (a node leaving the scene pauses).
  void pause();
  void resume();

  // --- Lifecycle ------------------------------------------------------------------------
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions and timers of this node and every descendant.
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // --- Drawing --------------------------------------------------------------------------
  // Sorts children, visits those with negative z, draws this node, visits the rest.
  virtual void visit(Renderer& renderer, const glm::mat3& parentToWorld);
  virtual void draw(Renderer& renderer, const glm::mat3& nodeToWorld);

 protected:
  Scheduler& scheduler() const;
  bool adopts(Node* child) const;
  ActionManager& actionManager() const;
  // Whether a node of this kind takes `child` (a sprite batch takes sprites only).
  virtual bool acceptsChild(Node* child) const;
  void insertChild(Node* child, int localZOrder);

  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  bool ignoreAnchorPointForPosition_ = false;

  int localZOrder_ = 0;
  unsigned orderOfArrival_ = 0;
  int tag_ = kInvalidTag;
  std::string name_;
  void* userData_ = nullptr;

  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  bool reorderDirty_ = false;

  uint8_t opacity_ = 255, displayedOpacity_ = 255;
  Color3B color_ = Color3B::WHITE, displayedColor_ = Color3B::WHITE;
  bool cascadeOpacity_ = false, cascadeColor_ = false;

  bool running_ = false;
};

}  // namespace rt
