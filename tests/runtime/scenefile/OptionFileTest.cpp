// The options screen's file read for a layer class of the screen's own: the root is made by
// the loader registered under "OptionLayer", the two switches are bound by member name, and
// the three actions by selector name, so a tap on a switch (under the root scaled 2) reaches
// the screen's code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFileFixture.h"
#include "runtime/core/Layer.h"
#include "runtime/scenefile/SceneFileHooks.h"
#include "runtime/scenefile/SceneFileReader.h"
#include "runtime/widgets/MenuItem.h"
#include "support/LogCapture.h"

namespace rt::testing {
namespace {

// Reads scene files whose nodes are bound to code, then works the bound items and checks what
// reached the layer. While a file is read, the reader offers named nodes to onAssignMember and
// asks onResolveMenuSelector for callbacks; a tap or activate() later runs such a callback, which
// adds its selector name to `actions`. The same class serves as the root made by a registered
// loader and as an owner passed in by the caller. The remaining cases cover a root class with no
// loader and names that no target takes.
class SwitchLayer : public Layer, public SceneFileMemberAssigner, public SceneFileSelectorResolver {
 public:
  static SwitchLayer* create() { return createAutoreleased<SwitchLayer>(); }
  // Gives back the references onAssignMember took; a slot that was never bound is still null.
  ~SwitchLayer() override {
    if (bgm) bgm->release();
    if (effect) effect->release();
  }
  // The name is recorded before the target is checked, so `offered` also shows names meant for
  // another object. True means only that the target was this layer: an unknown name or a node of
  // another type also returns true and leaves both slots as they were.
  bool onAssignMember(Ref* target, const std::string& name, Node* node) override {
    offered.push_back(name);
    if (target != this) return false;
    auto* item = dynamic_cast<MenuItemImage*>(node);
    MenuItemImage** slot = name == "menu_item_bgm"      ? &bgm
                           : name == "menu_item_effect" ? &effect
                                                        : nullptr;
    if (item && slot) {
      // Retaining before releasing keeps the item alive when the same node is assigned twice: its
      // count goes up by one and back down, never through zero.
      item->retain();
      if (*slot) (*slot)->release();
      *slot = item;
    }
    return true;
  }
  // The callback holds a plain pointer to this layer, so it must not run after the layer is
  // destroyed. The name is copied into it.
  MenuItem::Callback onResolveMenuSelector(Ref* target, const std::string& name) override {
    if (target != this) return nullptr;
    if (name == "touchButtonBgm" || name == "touchButtonEffect" || name == "touchButtonBack")
      return [this, name](Ref*) { actions.push_back(name); };
    return nullptr;
  }

  MenuItemImage* bgm = nullptr;
  MenuItemImage* effect = nullptr;
  std::vector<std::string> offered, actions;
};

class SwitchLayerLoader : public LayerLoader {
 public:
  static SwitchLayerLoader* loader() {
    auto* l = new SwitchLayerLoader();
    // The caller gets no reference of its own, so whoever keeps the loader has to retain it.
    l->autorelease();
    return l;
  }
  Node* createNode(Node*, SceneFileReader*) override { return SwitchLayer::create(); }
};

using OptionFile = SceneFileTest;

TEST_F(OptionFile, TheRootIsTheScreensClassWithItsSwitchesAndActionsBound) {
  // Registration has to come before the read, which looks the class name up; without it the file
  // is refused, as the next test shows.
  NodeLoaderLibrary::getInstance()->registerNodeLoader("OptionLayer", SwitchLayerLoader::loader());
  SceneFileReader* reader = SceneFileReader::create();
  LogCapture log;
  Node* root = reader->readNodeGraphFromFile("option2");
  ASSERT_NE(root, nullptr) << reader->getError();
  // The message after << is evaluated only when the check fails, so lines[0] is not touched while
  // the log is empty.
  EXPECT_TRUE(log.lines.empty()) << log.lines[0];
  auto* layer = dynamic_cast<SwitchLayer*>(root);
  ASSERT_NE(layer, nullptr) << "made by the registered loader";
  // Exact equality also fixes the order and shows that the back item, bound by selector alone, is
  // not offered as a member.
  EXPECT_EQ(layer->offered, (std::vector<std::string>{"menu_item_bgm", "menu_item_effect"}));
  ASSERT_NE(layer->bgm, nullptr);
  ASSERT_NE(layer->effect, nullptr);
  EXPECT_NE(layer->bgm, layer->effect);
  EXPECT_EQ(layer->bgm->getName(), "switch_bgm");

  layer->setScale(2);
  // With the anchor at the corner the layer grows from its origin, so a point (x, y) in the file
  // is drawn at (2x, 2y).
  layer->setAnchorPoint(Vec2(0, 0));
  scene_->addChild(layer);
  frames(1);
  // Each switch and the back item tapped where it is drawn: twice its place in the file.
  for (Node* item : {static_cast<Node*>(layer->bgm), static_cast<Node*>(layer->effect),
                     root->getChildByName("menu")->getChildByName("back")}) {
    // The centre is taken in the item's own space; the conversion then applies the scales and
    // positions of the item and its parents.
    Vec2 at = item->convertToWorldSpace(
        Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
    touches().touchBegan(1, at);
    frames(1);
    // Each touch ends before the next begins, so one id serves all three taps.
    touches().touchEnded(1, at);
    frames(1);
  }
  ASSERT_TRUE(director().saveScreenshot(std::string(SYOUGI_BINARY_DIR) + "/option2.png"));
  EXPECT_EQ(layer->actions,
            (std::vector<std::string>{"touchButtonBgm", "touchButtonEffect", "touchButtonBack"}));
  // The item's own origin is its left edge: centre 250 less half the width at scale 0.6, all
  // doubled by the root. A width of 100 would give 2 * (250 - 30) = 440.
  EXPECT_NEAR(layer->bgm->convertToWorldSpace(Vec2()).x,
              2 * (250 - layer->bgm->getContentSize().width * 0.6f / 2), 0.5f);
}

TEST_F(OptionFile, WithoutTheScreensLoaderTheFileIsRefused) {
  SceneFileReader* reader = SceneFileReader::create();
  LogCapture log;
  EXPECT_EQ(reader->readNodeGraphFromFile("option2"), nullptr);
  EXPECT_NE(reader->getError().find("no loader for class \"OptionLayer\""), std::string::npos);
  // The refusal is logged once, besides being kept in getError().
  ASSERT_EQ(log.lines.size(), 1u);
}

TEST_F(OptionFile, NamesNoTargetTakesAreLoggedAndLeaveTheTreeWhole) {
  // A plain layer root takes neither members nor selectors; the file still reads.
  const std::string file = R"({"format": "syougi-scene", "version": 1, "root": {
      "type": "Layer", "children": [{"type": "Menu", "children": [
        {"type": "MenuItemImage", "image": "checkbox.png", "member": "menu_item_bgm",
         "selector": "touchButtonBgm"}]}]}})";
  SceneFileReader* reader = SceneFileReader::create();
  LogCapture log;
  ASSERT_NE(reader->readNodeGraphFromString(file), nullptr) << reader->getError();
  // One line for each unbound name, the member's before the selector's.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("member \"menu_item_bgm\" is not bound"), std::string::npos);
  EXPECT_NE(log.lines[1].find("selector \"touchButtonBgm\" is not resolved"), std::string::npos);
}

TEST_F(OptionFile, MembersAimedAtTheOwnerReachTheOwner) {
  SwitchLayer* owner = SwitchLayer::create();
  const std::string file = R"({"format": "syougi-scene", "version": 1, "root": {
      "type": "Node", "children": [{"type": "Menu", "children": [
        {"type": "MenuItemImage", "image": "checkbox.png", "member": "menu_item_effect",
         "selector": "touchButtonBack", "target": "owner"}]}]}})";
  SceneFileReader* reader = SceneFileReader::create();
  // The root is a plain Node, so both names can reach `owner` only through the second argument and
  // the item's "target" entry.
  ASSERT_NE(reader->readNodeGraphFromString(file, owner), nullptr) << reader->getError();
  ASSERT_NE(owner->effect, nullptr);
  // Runs the item's callback directly, with no scene or touch involved.
  owner->effect->activate();
  EXPECT_EQ(owner->actions, (std::vector<std::string>{"touchButtonBack"}));
}

}  // namespace
}  // namespace rt::testing
