// The scene-file layer on the match's real banner file: the tree goes onto the screen at twice
// the file's size, sequences play by name, and a kept layer reports their ends for as long as
// the screen runs, long after the frame it was made in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Scene.h"
#include "runtime/scenefile/SceneFileReader.h"
#include "screens/SceneFileLayer.h"
#include "support/AppFixture.h"

namespace {

class SceneFileLayerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    scene_ = rt::Scene::create();
    director().runWithScene(scene_);
  }
  rt::Scene* scene_ = nullptr;
};

std::vector<std::string> ended;
// The match's kind of callback: it raises the flag the match polls.
void recordEnd(const std::string& name) {
  ended.push_back(name);
  s_bSceneFileEnd = true;
}

TEST_F(SceneFileLayerTest, AKeptLayerReportsTheEndOfStartFramesLater) {
  ended.clear();
  s_bSceneFileEnd = false;
  SceneFileLayer* telop = SceneFileLayer::create(scene_, "telop", &recordEnd);
  ASSERT_NE(telop, nullptr);
  telop->retain();  // as the match keeps its telop
  ASSERT_NE(telop->m_pRoot, nullptr);
  EXPECT_EQ(telop->m_pRoot->getParent(), scene_) << "the tree goes onto the screen";
  EXPECT_EQ(telop->getParent(), nullptr) << "the layer itself does not";
  EXPECT_EQ(telop->m_pRoot->getScale(), 2.0f);
  EXPECT_EQ(telop->m_pRoot->getAnchorPoint(), rt::Vec2(0, 0));
  EXPECT_EQ(telop->m_pRoot->getPosition(), rt::Vec2(0, 0));

  frames(3);  // the frame it was made in has long gone by
  telop->play("Start");
  const float duration = telop->m_pAnimationManager->getSequenceDuration("Start");
  ASSERT_GT(duration, 0.5f);
  frames(int(duration * 60) - 6);
  EXPECT_TRUE(ended.empty());
  EXPECT_FALSE(s_bSceneFileEnd);
  frames(12);
  EXPECT_EQ(ended, std::vector<std::string>{"Start"});
  EXPECT_TRUE(s_bSceneFileEnd);

  // A sequence with a follow-up reports both, the follow-up last.
  ended.clear();
  telop->play("TumiWin");
  frames(5 * 60);
  EXPECT_EQ(ended, (std::vector<std::string>{"TumiWin", "WinResult"}));
  telop->release();
}

TEST_F(SceneFileLayerTest, WithoutACallbackSequencesStillPlay) {
  SceneFileLayer* telop = SceneFileLayer::create(scene_, "telop", nullptr);
  ASSERT_NE(telop, nullptr);
  telop->retain();
  telop->play("Oute");
  frames(10);
  EXPECT_EQ(telop->m_pAnimationManager->getRunningSequenceName(), "Oute");
  frames(120);
  EXPECT_EQ(telop->m_pAnimationManager->getRunningSequenceName(), "");
  EXPECT_FALSE(telop->onTouchBegan(nullptr)) << "touches pass through";
  telop->release();
}

TEST_F(SceneFileLayerTest, TheRootIsDoubledWhateverTheFileSays) {
  const char* json = R"({"format": "syougi-scene", "version": 1,
      "root": {"type": "Layer", "scale": 0.5, "anchor": [0.5, 0.5], "position": [40, 60],
               "children": [{"type": "Label", "text": "王手", "member": "banner"}]},
      "sequences": []})";
  const std::string path = settings_.file("banner.json");
  WriteFile(path, json);
  SceneFileLayer* layer = SceneFileLayer::create(scene_, path, nullptr);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->m_pRoot->getScale(), 2.0f);
  EXPECT_EQ(layer->m_pRoot->getPosition(), rt::Vec2(0, 0));
  EXPECT_EQ(SceneFileLayer::create(scene_, settings_.file("missing.json"), nullptr), nullptr);
}

TEST_F(SceneFileLayerTest, TheLoaderMakesLayersForFilesThatNameTheClass) {
  rt::NodeLoaderLibrary* library = rt::NodeLoaderLibrary::create();
  library->registerNodeLoader("SceneFileLayer", SceneFileLoader::loader());
  rt::SceneFileReader* reader = rt::SceneFileReader::create(library);
  rt::Node* root = reader->readNodeGraphFromString(
      R"({"format": "syougi-scene", "version": 1,
          "root": {"type": "Layer", "class": "SceneFileLayer",
                   "children": [{"type": "Sprite", "image": "checkbox.png", "member": "box"}]}})");
  auto* layer = dynamic_cast<SceneFileLayer*>(root);
  ASSERT_NE(layer, nullptr) << reader->getError();
  EXPECT_EQ(layer->m_pRoot, nullptr);
  EXPECT_EQ(layer->getChildrenCount(), 1u);
}

}  // namespace
