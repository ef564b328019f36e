#pragma once
// The screens that other screens open but that are built in other parts of the tree: the match
// (GameScene) and the stage map (MapScene). Each entry makes a new, auto-released scene, or is
// null while that screen does not exist yet; a screen that finds its entry null stays where it
// is. Tests set their own entries to watch what a screen opens.
class BaseScene;

struct Screens {
  // GameScene::create(stage): stage -1 is a free game, outside the track.
  static BaseScene* (*createMatch)(int stage);
  // MapScene::create().
  static BaseScene* (*createMap)();
};
