#pragma once
// Frame animations: an Animation is a list of sprite frames shown one after another with a
// fixed delay each, played `loops` times; the AnimationCache keeps them by name; Animate is
// the action that plays one on a sprite.
#include <map>
#include <string>
#include <vector>

#include "runtime/actions/Action.h"
#include "runtime/render/SpriteFrame.h"

namespace rt {

class Sprite;

class Animation : public Ref {
 public:
  static Animation* create();
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                           float delayPerUnit = 0, unsigned loops = 1);
  ~Animation() override;

  void addSpriteFrame(SpriteFrame* frame);
  // A frame showing the whole picture of an image file (through the texture cache); false,
  // with a log line, when the file cannot be loaded.
  bool addSpriteFrameWithFile(const std::string& filename);
  // A frame of the sprite-frame cache; false when there is no such frame.
  bool addSpriteFrameWithName(const std::string& frameName);

  const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
  void setDelayPerUnit(float delay) { delayPerUnit_ = delay; }
  float getDelayPerUnit() const { return delayPerUnit_; }
  void setLoops(unsigned loops) { loops_ = loops; }
  unsigned getLoops() const { return loops_; }
  // Whether the sprite shows the frame it had before once the animation ends.
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
  // One pass of all frames, times the loops.
  float getDuration() const { return delayPerUnit_ * float(frames_.size()) * float(loops_); }

 private:
  Animation() = default;
  bool init() { return true; }

  std::vector<SpriteFrame*> frames_;
  float delayPerUnit_ = 0;
  unsigned loops_ = 1;
  bool restoreOriginalFrame_ = false;
};

class AnimationCache {
 public:
  static AnimationCache* getInstance();
  static void destroyInstance();

  // Replaces an animation of the same name.
  void addAnimation(Animation* animation, const std::string& name);
  // Null for an unknown name.
  Animation* getAnimation(const std::string& name) const;
  void removeAnimation(const std::string& name);
  void removeAllAnimations();

 private:
  AnimationCache() = default;
  ~AnimationCache();

  std::map<std::string, Animation*> animations_;
};

// Plays an animation on a sprite over the animation's duration; a target that is no sprite
// is left alone.
class Animate : public ActionInterval {
 public:
  static Animate* create(Animation* animation);
  bool init(Animation* animation);
  ~Animate() override;

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Animation* getAnimation() const { return animation_; }

 private:
  Animation* animation_ = nullptr;
  Sprite* sprite_ = nullptr;
  SpriteFrame* originalFrame_ = nullptr;
  int shown_ = -1;
};

}  // namespace rt
