/*
 * Gives each test its own director run: SetUp points file lookup at the generated content, opens a
 * 640 by 1136 window and steps one frame of an empty scene, and TearDown takes this apart again.
 * Tests hang their nodes on scene_ and move time forward through frames, where 60 default steps
 * make one second.
 */
#pragma once
// A hidden window over the content the build generates, with a running scene, for scene files
// read and played frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/core/Director.h"
#include "runtime/core/Scene.h"
#include "runtime/files/FileUtils.h"
#include "runtime/input/TouchDispatcher.h"
#include "runtime/render/TextureCache.h"
#include "runtime/scenefile/NodeLoader.h"

namespace rt::testing {

class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director().end();
    // Saved before the skip below: googletest runs TearDown after a skipped SetUp too, and it
    // writes both values back.
    savedRoot_ = FileUtils::getInstance()->getContentRoot();
    savedPaths_ = FileUtils::getInstance()->getSearchPaths();
    const std::string root = std::string(SYOUGI_BINARY_DIR) + "/content";
    // The skip returns from this function only, so a derived SetUp must ask IsSkipped before it
    // uses scene_.
    if (!std::filesystem::exists(root + "/telop.json")) GTEST_SKIP() << "content not generated";
    FileUtils::getInstance()->setContentRoot(root);
    FileUtils::getInstance()->setSearchPaths({"sound", "syougi", "ui"});
    Director::WindowOptions window;
    window.width = 640;
    window.height = 1136;
    window.hidden = true;
    ASSERT_TRUE(director().openWindow(window));
    scene_ = Scene::create();
    director().runWithScene(scene_);
    frames(1);
  }
  void TearDown() override {
    director().end();
    NodeLoaderLibrary::destroyInstance();
    TextureCache::destroyInstance();
    director().closeWindow();
    FileUtils::getInstance()->setContentRoot(savedRoot_);
    FileUtils::getInstance()->setSearchPaths(savedPaths_);
  }
  static Director& director() { return *Director::getInstance(); }
  static TouchDispatcher& touches() { return director().getTouchDispatcher(); }
  static void frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) director().step(dt);
  }

  Scene* scene_ = nullptr;
  std::string savedRoot_;
  std::vector<std::string> savedPaths_;
};

}  // namespace rt::testing
