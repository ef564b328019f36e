/*
 * Gives the runtime tests a common ground: a fixture that resets the shared director around a
 * test, and node and scene classes that report their hooks. Both classes write to a single census,
 * which the tests read for counts and for the exact order of events. Time comes from the steps a
 * test asks for and not from a clock.
 */
#pragma once
// Leaves the director as a fresh game would find it after every test, and counts nodes that
// are made and destroyed so tests can see leaks and early frees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Director.h"
#include "runtime/core/Layer.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Scene.h"

namespace rt::testing {

struct Census {
  int made = 0;
  int destroyed = 0;
  std::vector<std::string> events;
};

// One instance is shared by all test files of the program, as the function is inline; tests change
// it through the reference.
inline Census& census() {
  static Census c;
  return c;
}

// A node that writes its lifecycle into the census.
class Probe : public Node {
 public:
  static Probe* create(const std::string& name) {
    Probe* p = createAutoreleased<Probe>();
    p->setName(name);
    return p;
  }
  Probe() { ++census().made; }
  ~Probe() override {
    ++census().destroyed;
    census().events.push_back("delete " + getName());
  }
  // The entering hooks log after the base call and the leaving hooks before it, so whatever the
  // base sets off falls inside the node's own stay.
  void onEnter() override {
    Node::onEnter();
    census().events.push_back("enter " + getName());
  }
  void onEnterTransitionDidFinish() override {
    Node::onEnterTransitionDidFinish();
    census().events.push_back("finish " + getName());
  }
  void onExitTransitionDidStart() override {
    census().events.push_back("exitstart " + getName());
    Node::onExitTransitionDidStart();
  }
  void onExit() override {
    census().events.push_back("exit " + getName());
    Node::onExit();
  }
};

// A scene that records the same hooks.
class ProbeScene : public Scene {
 public:
  static ProbeScene* create(const std::string& name) {
    ProbeScene* s = createAutoreleased<ProbeScene>();
    s->setName(name);
    return s;
  }
  ProbeScene() { ++census().made; }
  ~ProbeScene() override {
    ++census().destroyed;
    census().events.push_back("delete " + getName());
  }
  void onEnter() override {
    Scene::onEnter();
    census().events.push_back("enter " + getName());
  }
  void onEnterTransitionDidFinish() override {
    Scene::onEnterTransitionDidFinish();
    census().events.push_back("finish " + getName());
  }
  void onExitTransitionDidStart() override {
    census().events.push_back("exitstart " + getName());
    Scene::onExitTransitionDidStart();
  }
  void onExit() override {
    census().events.push_back("exit " + getName());
    Scene::onExit();
  }
};

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // end() comes before the reset, so that nodes it destroys are not counted against the new
    // test.
    Director::getInstance()->end();
    census() = Census();
  }
  void TearDown() override { Director::getInstance()->end(); }
  static Director& director() { return *Director::getInstance(); }
  // With the default step, frames(30) is half a second.
  static void frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) director().step(dt);
  }
};

}  // namespace rt::testing
