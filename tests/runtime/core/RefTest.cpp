/*
 * Checks who owns a new object and when it dies: the pool holds the first reference until it is
 * drained at the end of a frame, and retain() carries an object past that point.
 */
#include <gtest/gtest.h>

#include "runtime/core/RuntimeFixture.h"

namespace rt::testing {
namespace {

class Refuses : public Node {
 public:
  bool init() override { return false; }
  static Refuses* create() { return createAutoreleased<Refuses>(); }
};

using RefTest = RuntimeTest;

TEST_F(RefTest, CreateHandsTheObjectToThePoolWhichFreesItAtTheEndOfTheFrame) {
  Probe* kept = Probe::create("kept");
  Probe* dropped = Probe::create("dropped");
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  EXPECT_TRUE(AutoreleasePool::current().contains(kept));
  // The count goes to 2, and the drain takes it back to 1, so the later release() destroys the
  // node on the spot.
  kept->retain();
  director().step(1.f / 60);
  EXPECT_EQ(census().destroyed, 1);
  EXPECT_EQ(census().events.back(), "delete dropped");
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
  EXPECT_EQ(census().destroyed, 2);
  (void)dropped;
}

TEST_F(RefTest, CreateReturnsNullWhenInitFails) { EXPECT_EQ(Refuses::create(), nullptr); }

TEST_F(RefTest, AnObjectAutoreleasedWhileThePoolDrainsWaitsForTheNextDrain) {
  struct MakesAnother : Node {
    // Runs inside clear(), so the pool receives a new entry while it is being emptied.
    ~MakesAnother() override { Probe::create("late"); }
  };
  auto* node = new MakesAnother();
  node->autorelease();
  AutoreleasePool::current().clear();
  EXPECT_EQ(census().made, 1);
  EXPECT_EQ(census().destroyed, 0);
  EXPECT_EQ(AutoreleasePool::current().size(), 1u);
  AutoreleasePool::current().clear();
  EXPECT_EQ(census().destroyed, 1);
}

}  // namespace
}  // namespace rt::testing
