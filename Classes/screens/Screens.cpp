/*
 * Points the two screen entries at their scenes' create functions, so openers need only the
 * Screens declarations.
 */
#include "screens/Screens.h"

#include "screens/GameScene.h"
#include "screens/MapScene.h"

namespace {
BaseScene* CreateMatch(int stage) { return GameScene::create(stage); }
BaseScene* CreateMap() { return MapScene::create(); }
}  // namespace

BaseScene* (*Screens::createMatch)(int stage) = &CreateMatch;
BaseScene* (*Screens::createMap)() = &CreateMap;
