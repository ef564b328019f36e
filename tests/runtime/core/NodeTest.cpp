/*
 * Checks the node tree without a window: transforms and boxes, drawing order, the bookkeeping of
 * children, the cascade of opacity and colour, and the hooks that run as nodes come and go. Small
 * subclasses record what the base class calls, and the tests compare those records with the
 * expected order. Nodes come from create() and belong to the autorelease pool until a frame runs,
 * so most tests can hold bare pointers, and one that needs a node past its removal and a release
 * retains it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <SDL.h>

#include "runtime/core/RuntimeFixture.h"
#include "runtime/actions/Composites.h"
#include "runtime/actions/Tweens.h"
#include "runtime/render/Renderer.h"

namespace rt::testing {
namespace {

using NodeTest = RuntimeTest;

// The tolerance absorbs the float rounding of chained scales and rotations.
void expectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST_F(NodeTest, WorldTransformComposesPositionAnchorScaleAndRotation) {
  Node* parent = Node::create();
  parent->setContentSize({200, 100});
  parent->setAnchorPoint({0.5f, 0.5f});
  parent->setPosition(320, 568);
  parent->setScale(2);
  Node* child = Node::create();
  child->setContentSize({10, 20});
  child->setAnchorPoint({0, 1});
  child->setPosition(50, 50);
  child->setRotation(90);  // clockwise: the child's +x points down the screen
  parent->addChild(child);

  // Parent's (0,0) sits 200 x 100 design units left-down of its position at scale 2.
  expectNear(parent->convertToWorldSpace({0, 0}), {120, 468});
  // The child's top-left corner (its anchor) is at the parent's (50, 50).
  expectNear(child->convertToWorldSpace({0, 20}), parent->convertToWorldSpace({50, 50}));
  // The corner lies 10 along the child's x from its anchor. Turned 90 degrees clockwise that is 10
  // down in the parent, from 50, 50 to 50, 40.
  expectNear(child->convertToWorldSpace({10, 20}), parent->convertToWorldSpace({50, 40}));
  // Hit tests go the other way.
  Vec2 world = child->convertToWorldSpace({3, 7});
  // World to node must undo the whole chain, parent included.
  expectNear(child->convertToNodeSpace(world), {3, 7});
}

TEST_F(NodeTest, BoundingBoxCoversTheScaledNodeInItsParentsSpace) {
  Node* node = Node::create();
  node->setContentSize({66, 75});
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition(100, 200);
  node->setScale(2, 0.5f);
  // Size 66 * 2 by 75 * 0.5 is 132 x 37.5. Half of that is taken off the position for the centred
  // anchor: 100 - 66 = 34 and 200 - 18.75 = 181.25. The point at x 33 is then just outside.
  Rect box = node->getBoundingBox();
  EXPECT_FLOAT_EQ(box.origin.x, 34);
  EXPECT_FLOAT_EQ(box.origin.y, 181.25f);
  EXPECT_FLOAT_EQ(box.size.width, 132);
  EXPECT_FLOAT_EQ(box.size.height, 37.5f);
  EXPECT_TRUE(box.containsPoint({100, 200}));
  EXPECT_FALSE(box.containsPoint({33, 200}));
}

TEST_F(NodeTest, IgnoringTheAnchorPlacesALayerByItsCorner) {
  Layer* layer = Layer::create();
  EXPECT_EQ(layer->getContentSize(), Size(640, 1136));
  layer->setPosition(10, 20);
  // If half the layer's size were taken off as for a centred node, its corner would land at -310,
  // -548.
  expectNear(layer->convertToWorldSpace({0, 0}), {10, 20});
}

// Records draw order.
class Marker : public Node {
 public:
  // The marker keeps a pointer to the test's own list, so that list must outlive the drawing.
  static Marker* create(std::vector<std::string>* log, const std::string& name) {
    Marker* m = createAutoreleased<Marker>();
    m->log_ = log;
    m->setName(name);
    return m;
  }
  void draw(Renderer&, const glm::mat3&) override { log_->push_back(getName()); }

 private:
  std::vector<std::string>* log_ = nullptr;
};

// A renderer that draws into memory, so visit() can run without a window. The surface is about a
// tenth of the design size, which is enough because the markers draw no pixels.
struct SoftwareCanvas {
  SoftwareCanvas() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 114, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<Renderer>(sdl, Size(640, 1136));
  }
  ~SoftwareCanvas() {
    // The order matters: the Renderer goes before the SDL renderer it was built on, and that one
    // before the surface it draws into. Left to itself, the member would be destroyed after this
    // body, too late.
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(NodeTest, ChildrenDrawByZOrderAndEqualZKeepsTheOrderOfArrival) {
  std::vector<std::string> log;
  Marker* root = Marker::create(&log, "root");
  root->addChild(Marker::create(&log, "a0"), 0);
  root->addChild(Marker::create(&log, "b-1"), -1);
  root->addChild(Marker::create(&log, "c0"), 0);
  root->addChild(Marker::create(&log, "d2"), 2);
  root->addChild(Marker::create(&log, "e0"), 0);
  Node* hidden = Marker::create(&log, "hidden");
  hidden->setVisible(false);
  root->addChild(hidden, 1);
  SoftwareCanvas canvas;
  root->visit(*canvas.renderer, glm::mat3(1.f));
  // Children with a negative z come before the parent's own drawing and the others after it. The
  // hidden node would have stood between e0 and d2.
  EXPECT_EQ(log, (std::vector<std::string>{"b-1", "root", "a0", "c0", "e0", "d2"}));

  // Moving a node to an equal z puts it last among its equals.
  log.clear();
  // The z stays 0, yet the call is not without effect: the node counts as newly arrived among its
  // equals.
  root->reorderChild(root->getChildByName("a0"), 0);
  root->visit(*canvas.renderer, glm::mat3(1.f));
  EXPECT_EQ(log, (std::vector<std::string>{"b-1", "root", "c0", "e0", "a0", "d2"}));
}

TEST_F(NodeTest, ChildrenAreFoundByTagAndRemovedWithTheirTimersAndActions) {
  Node* parent = Node::create();
  Probe* child = Probe::create("child");
  parent->addChild(child, 3, 42);
  EXPECT_EQ(parent->getChildByTag(42), child);
  EXPECT_EQ(child->getLocalZOrder(), 3);
  EXPECT_EQ(parent->getChildByTag(7), nullptr);
  child->scheduleOnce([](float) {}, 1, "later");
  child->runAction(DelayTime::create(5));
  EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
  // Keeps the child alive through the removal, so that its state can still be examined.
  child->retain();
  parent->removeChildByTag(42);
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_FALSE(child->isScheduled("later"));
  EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
  child->release();
  // The step empties the pool, which holds the last reference, the one from create(). A time step
  // of 0 moves no clock.
  director().step(0);
  EXPECT_EQ(census().destroyed, 1);
}

// The second addChild has to be refused as a whole: the child keeps its first parent, and the
// other node does not list it.
TEST_F(NodeTest, ANodeAddedElsewhereIsNotStolenFromItsParent) {
  Node* a = Node::create();
  Node* b = Node::create();
  Node* child = Node::create();
  a->addChild(child);
  b->addChild(child);
  EXPECT_EQ(child->getParent(), a);
  EXPECT_EQ(b->getChildrenCount(), 0u);
}

// A layer keeping its own list of what was added through it, the way the board's input layer
// does: two forms overridden, each calling the base.
class ListingNode : public Node {
 public:
  static ListingNode* create() { return createAutoreleased<ListingNode>(); }
  using Node::addChild;
  // Overriding some forms hides the rest of the base overloads, so the using line above is what
  // keeps the three-argument call available.
  void addChild(Node* child) override {
    listed.push_back(child);
    Node::addChild(child);
  }
  void addChild(Node* child, int z) override {
    listed.push_back(child);
    Node::addChild(child, z);
  }
  std::vector<Node*> listed;
};

// If the base's one-argument form passed through the overridden two-argument one, a would be
// listed twice.
TEST_F(NodeTest, EachAddingFormIsOneAddForASubclassThatOverridesSeveral) {
  ListingNode* layer = ListingNode::create();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  layer->addChild(a);
  layer->addChild(b, 3);
  layer->addChild(c, 1, 7);  // not overridden: straight to the base
  EXPECT_EQ(layer->listed, (std::vector<Node*>{a, b}));
  EXPECT_EQ(layer->getChildrenCount(), 3u);
  EXPECT_EQ(b->getLocalZOrder(), 3);
  EXPECT_EQ(layer->getChildByTag(7), c);
}

// A child whose exit takes a sibling away with it (a dialog removing its dimming layer).
class TakesSiblingAlong : public Node {
 public:
  static TakesSiblingAlong* create() { return createAutoreleased<TakesSiblingAlong>(); }
  // The parent check keeps the hook from removing a sibling that has already left.
  void onExit() override {
    Node::onExit();
    if (sibling && sibling->getParent()) sibling->removeFromParent();
  }
  Node* sibling = nullptr;
};

// The dialog starts at index 2. Its exit hook removes dimming from index 0, so the dialog is then
// at index 1, and an index found before the hook would no longer point at it. The removal must
// still take the dialog and leave keep.
TEST_F(NodeTest, AnExitHookThatRemovesASiblingLeavesTheRightChildrenBehind) {
  Scene* scene = Scene::create();
  Node* dimming = Probe::create("dimming");
  Node* keep = Probe::create("keep");
  TakesSiblingAlong* dialog = TakesSiblingAlong::create();
  dialog->sibling = dimming;
  scene->addChild(dimming);
  scene->addChild(keep);
  scene->addChild(dialog);  // last: the sibling before it shifts it down when it goes
  // The scene has to be running, as the exit hook is what this test depends on.
  director().runWithScene(scene);
  scene->removeChild(dialog);
  EXPECT_EQ(scene->getChildren(), (std::vector<Node*>{keep}));
  EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereSwitchedOn) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  child->setOpacity(128);
  parent->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  parent->setCascadeOpacityEnabled(true);
  // 128 * 128 / 255 is 64.25, shown as 64. While the switch was off, the parent's opacity had no
  // effect on the child.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  parent->setCascadeColorEnabled(true);
  parent->setColor({255, 0, 128});
  child->setColor({128, 255, 255});
  // Channels multiply in the same way: 255 * 128 / 255 = 128, 0 * 255 / 255 = 0 and 128 * 255 /
  // 255 = 128.
  EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
}

TEST_F(NodeTest, EnterAndExitReachChildrenAddedToARunningScene) {
  ProbeScene* scene = ProbeScene::create("scene");
  director().runWithScene(scene);
  Probe* late = Probe::create("late");
  scene->addChild(late);
  EXPECT_TRUE(late->isRunning());
  late->removeFromParent();
  // A late child gets both entering hooks at once and both leaving hooks on removal. There is no
  // "delete late", because no frame has run and the pool still holds the node.
  EXPECT_EQ(census().events,
            (std::vector<std::string>{"enter scene", "finish scene", "enter late", "finish late",
                                      "exitstart late", "exit late"}));
}

}  // namespace
}  // namespace rt::testing
