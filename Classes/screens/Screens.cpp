#include "screens/Screens.h"

#include "screens/GameScene.h"

namespace {
BaseScene* CreateMatch(int stage) { return GameScene::create(stage); }
}  // namespace

BaseScene* (*Screens::createMatch)(int stage) = &CreateMatch;
BaseScene* (*Screens::createMap)() = nullptr;
