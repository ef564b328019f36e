#pragma once
// SceneFileLayer: an animated scene file (the match's telop banners) played by name. Only the
// file's root goes into the parent; this layer is the one its animation manager reports
// finished sequences to, so whoever keeps a pointer to it retains it (the root's timer drives
// the timelines whether or not this layer is in the scene).

#include <string>

#include "runtime/core/Layer.h"
#include "runtime/scenefile/AnimationManager.h"
#include "runtime/scenefile/NodeLoader.h"
#include "runtime/scenefile/SceneFileHooks.h"

// Raised by the match's sequence callback when a banner has ended; the match polls and lowers it.
extern bool s_bSceneFileEnd;

class SceneFileLayer : public rt::Layer,
                       public rt::SceneFileMemberAssigner,
                       public rt::AnimationManagerDelegate {
 public:
  using Callback = void (*)(const std::string& name);

  // Reads `file` and adds its root to `parent`. Null when the file cannot be read.
  static SceneFileLayer* create(rt::Node* parent, const std::string& file, Callback callback);
  bool init(rt::Node* parent, const std::string& file, Callback callback);
  ~SceneFileLayer() override;

  void play(const std::string& name);
  void setAnimationManager(rt::AnimationManager* manager);

  void onEnterTransitionDidFinish() override;
  bool onTouchBegan(rt::Touch* touch) override;
  bool onAssignMember(rt::Ref* target, const std::string& memberName, rt::Node* node) override;
  void completedAnimationSequenceNamed(const std::string& name) override;

  rt::Node* m_pRoot = nullptr;
  bool m_bEntered = false;
  Callback m_pCallback = nullptr;
  rt::AnimationManager* m_pAnimationManager = nullptr;
};

// Makes a SceneFileLayer for a file's node of that class (no file of its own, no callback).
class SceneFileLoader : public rt::LayerLoader {
 public:
  static SceneFileLoader* loader();
  rt::Node* createNode(rt::Node* parent, rt::SceneFileReader* reader) override;
};
