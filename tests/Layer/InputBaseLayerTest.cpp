/*
 * Sends touches to an InputBaseLayer through the director's dispatcher and checks the records it
 * keeps of them, and also its child list. The fixture puts the layer and a polling node into one
 * running scene. The tests send touches between frames, then read the records directly or through
 * the poller, whose counts tell in how many frames' updates a record was active.
 */
#include "Layer/InputBaseLayer.h"

#include <gtest/gtest.h>

#include "runtime/core/RuntimeFixture.h"

namespace rt::testing {
namespace {

// A screen's per-frame update, as the match and the map poll the records: it notes what
// it saw of the move and up records each frame.
class Poller : public Node {
 public:
  static Poller* create(InputBaseLayer* input) {
    Poller* p = createAutoreleased<Poller>();
    p->input = input;
    return p;
  }
  void update(float) override {
    moves += input->isActive(InputBaseLayer::kMove) ? 1 : 0;
    ups += input->isActive(InputBaseLayer::kUp) ? 1 : 0;
    // Kept while the record is active, because the test looks at it only after further frames have
    // cleared it.
    if (input->isActive(InputBaseLayer::kMove)) lastMove = input->record(InputBaseLayer::kMove);
  }
  InputBaseLayer* input = nullptr;
  int moves = 0, ups = 0;
  InputBaseLayer::TouchRecord lastMove;
};

class InputBaseLayerTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Scene* scene = Scene::create();
    input = InputBaseLayer::create();
    scene->addChild(input);
    poller = Poller::create(input);
    scene->addChild(poller);
    poller->scheduleUpdate();
    director().runWithScene(scene);
    frames(1);
  }
  TouchDispatcher& touches() { return director().getTouchDispatcher(); }
  InputBaseLayer* input = nullptr;
  Poller* poller = nullptr;
};

TEST_F(InputBaseLayerTest, DownLastsUntilTheLastFingerLiftsAndUpIsWhereThatFingerEnded) {
  touches().touchBegan(0, {100, 200});
  touches().touchBegan(1, {300, 400});
  frames(1);
  ASSERT_TRUE(input->isActive(InputBaseLayer::kDown));
  // The record keeps the first finger's point; the second finger at (300, 400) does not replace
  // it.
  EXPECT_EQ(input->record(InputBaseLayer::kDown).point, Vec2(100, 200));
  EXPECT_EQ(input->getTouchCount(), 2);
  touches().touchEnded(0, {100, 200});
  frames(2);
  EXPECT_TRUE(input->isActive(InputBaseLayer::kDown));
  EXPECT_EQ(poller->ups, 0);
  touches().touchEnded(1, {310, 405});
  // No frame has run since the touch ended, so down is cleared and up is set within the dispatch
  // itself.
  EXPECT_FALSE(input->isActive(InputBaseLayer::kDown));
  ASSERT_TRUE(input->isActive(InputBaseLayer::kUp));
  EXPECT_EQ(input->record(InputBaseLayer::kUp).point, Vec2(310, 405));
  frames(3);
  EXPECT_EQ(poller->ups, 1) << "the up record is seen by exactly one frame's updates";
  EXPECT_EQ(input->getTouchCount(), 0);
}

TEST_F(InputBaseLayerTest, AMoveRecordLastsOneFrame) {
  touches().touchBegan(0, {100, 100});
  frames(1);
  touches().touchMoved(0, {103, 104});
  frames(3);
  EXPECT_EQ(poller->moves, 1);
  // From (100, 100) to (103, 104) the vector is (3, 4), whose length is 5.
  EXPECT_EQ(poller->lastMove.length, 5);
  EXPECT_EQ(poller->lastMove.vector, Vec2(3, 4));
  EXPECT_EQ(poller->lastMove.point, Vec2(103, 104));
  EXPECT_EQ(poller->lastMove.count, 1);
  touches().touchEnded(0, {103, 104});
  frames(1);
}

TEST_F(InputBaseLayerTest, PinchesNeedMoreThanATenthOfAUnit) {
  touches().touchBegan(0, {100, 100});
  touches().touchBegan(1, {200, 100});
  frames(1);
  // Both fingers in one set: spreading by 0.05 in all is no pinch.
  touches().dispatch(TouchDispatcher::Phase::Moved, {{0, {99.975f, 100}}, {1, {200.025f, 100}}});
  EXPECT_FALSE(input->isActive(InputBaseLayer::kPinchOut));
  EXPECT_FALSE(input->isActive(InputBaseLayer::kPinchIn));
  touches().dispatch(TouchDispatcher::Phase::Moved, {{0, {90, 100}}, {1, {210, 100}}});
  ASSERT_TRUE(input->isActive(InputBaseLayer::kPinchOut));
  // The distance was 100.05 after the small step and is now 120, which makes 19.95 and not 20: a
  // step too small to be a pinch still becomes the base for the next one. The point is midway
  // between the fingers.
  EXPECT_NEAR(input->record(InputBaseLayer::kPinchOut).value, 19.95f, 0.01f);
  EXPECT_EQ(input->record(InputBaseLayer::kPinchOut).point, Vec2(150, 100));
  EXPECT_FALSE(input->isActive(InputBaseLayer::kMove)) << "two fingers down move nothing";
  frames(1);
  EXPECT_FALSE(input->isActive(InputBaseLayer::kPinchOut));
  touches().touchEnded(0, {90, 100});
  touches().touchEnded(1, {210, 100});
}

TEST_F(InputBaseLayerTest, ChildrenAreListedAndRemovedInOrder) {
  Node* a = Node::create();
  Node* b = Node::create();
  input->addChild(a);
  input->addChild(b, 3);
  ASSERT_EQ(input->m_children.m_nNum, 2);
  input->removeChild(a);
  ASSERT_EQ(input->m_children.m_nNum, 1);
  // The array closes up on removal, so b moves from index 1 to 0.
  EXPECT_EQ(input->m_children.m_pBuf[0], b);
  EXPECT_EQ(a->getParent(), nullptr);
}

}  // namespace
}  // namespace rt::testing
