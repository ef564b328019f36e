// Screenshots of the finished screens, drawn headless and written to the build folder's
// "screenshots" to be looked at. Each also checks the picture is the screen and not a blank.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/Scene.h"
#include "runtime/render/Sprite.h"
#include "support/AppFixture.h"
#include "Layer/OptionLayer.h"
#include "screens/DebugScene.h"
#include "screens/OptionScene.h"
#include "screens/TitleScene.h"
#include "runtime/widgets/EditBox.h"
#include "support/ScopedEnv.h"
#include "ui/UIDialog.h"
#include "ui/UIEdit.h"

namespace {

const rt::Rect kInsets(10, 10, 44, 44);

class ScreenshotTest : public AppTest {
 protected:
  // A screen behind the dialogs, as the match or the map would be.
  rt::Scene* backdrop() {
    rt::Scene* scene = rt::Scene::create();
    if (rt::Sprite* title = rt::Sprite::create("title.png")) {
      title->setAnchorPoint(rt::Vec2(0, 0));
      scene->addChild(title);
    }
    director().runWithScene(scene);
    return scene;
  }
};

TEST_F(ScreenshotTest, OkDialog) {
  rt::Scene* scene = backdrop();
  UIDialog* dialog = UIDialog::create("dialog.png", kInsets);
  dialog->createOkDialog("あなたの勝ちです", 30, "button_green.png", kInsets);
  scene->addChild(dialog);
  frames(30);
  EXPECT_GT(shootAndCountColours("dialog-ok.png"), 20);
}

TEST_F(ScreenshotTest, YesNoDialog) {
  rt::Scene* scene = backdrop();
  UIDialog2* dialog = UIDialog2::create(nullptr, nullptr, "dialog.png", kInsets);
  dialog->createYesNoDialog("投了しますか？\n(この対局は負けになります)", 30, "button_green.png",
                            kInsets);
  scene->addChild(dialog);
  frames(30);
  EXPECT_GT(shootAndCountColours("dialog-yesno.png"), 20);
}

TEST_F(ScreenshotTest, TitleScene) {
  director().runWithScene(TitleScene::create());
  frames(30);
  EXPECT_GT(shootAndCountColours("title.png"), 40);
}

TEST_F(ScreenshotTest, NameEntry) {
  ScopedEnv noList("LANGUAGE", nullptr);
  ScopedEnv japanese("LC_ALL", "ja_JP.UTF-8");
  TitleScene* title = TitleScene::create();
  director().runWithScene(title);
  title->menuAction_ranking();
  frames(30);
  auto* entry = dynamic_cast<UIEdit*>(title->getChildren().back());
  ASSERT_NE(entry, nullptr);
  entry->m_pEditBox->setText("ナナシ");
  frames(1);
  EXPECT_GT(shootAndCountColours("name-entry.png"), 40);
}

TEST_F(ScreenshotTest, OptionScene) {
  OptionScene* options = OptionScene::create();
  ASSERT_NE(options, nullptr);
  director().runWithScene(options);
  options->m_pLayer->touchButtonEffect(nullptr);  // one switch off, to show both pictures
  frames(2);
  EXPECT_GT(shootAndCountColours("options.png"), 20);
}

TEST_F(ScreenshotTest, DebugScene) {
  director().runWithScene(DebugScene::create());
  frames(2);
  EXPECT_GT(shootAndCountColours("debug.png"), 2);
}

}  // namespace
