/*
 * Holds reference-counted lists of sprite frames, keeps them by name in a lazily created cache,
 * and plays one on a sprite by turning action progress into a frame index. Each holder takes its
 * own reference: an animation on its frames, the cache on its animations, a running action on its
 * animation and on the frame to restore. A started action is driven through update with progress
 * from 0 to 1, and stop lets go of the sprite. Created animations are autoreleased, so a caller
 * that keeps one must retain it.
 */
#include "runtime/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteFrameCache.h"
#include "runtime/render/TextureCache.h"

namespace rt {

Animation* Animation::create() {
  auto* animation = new Animation();
  animation->autorelease();
  return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
  Animation* animation = create();
  for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
  animation->delayPerUnit_ = delayPerUnit;
  animation->loops_ = loops;
  return animation;
}

Animation::~Animation() {
  for (SpriteFrame* frame : frames_) frame->release();
}

// The same frame may be added repeatedly; each entry holds one reference, which the destructor
// gives back. Null is skipped, so the list never contains it.
void Animation::addSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  frame->retain();
  frames_.push_back(frame);
}

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
  Texture* texture = TextureCache::getInstance()->addImage(filename);
  if (!texture) return false;
  addSpriteFrame(SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize())));
  return true;
}

bool Animation::addSpriteFrameWithName(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
  if (!frame) return false;
  addSpriteFrame(frame);
  return true;
}

// --- AnimationCache -------------------------------------------------------------------------

namespace {
AnimationCache* s_pInstance = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
  if (!s_pInstance) s_pInstance = new AnimationCache();
  return s_pInstance;
}

// The destructor releases the cached animations. A later getInstance starts again with an empty
// cache.
void AnimationCache::destroyInstance() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

AnimationCache::~AnimationCache() { removeAllAnimations(); }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
  if (!animation) return;
  // Retain comes before the removal: when the same animation is added again under its name,
  // removing first could drop the last reference and destroy it.
  animation->retain();
  removeAnimation(name);
  animations_[name] = animation;
}

// The pointer is borrowed. A caller that needs it after the entry is removed must retain it.
Animation* AnimationCache::getAnimation(const std::string& name) const {
  auto found = animations_.find(name);
  return found == animations_.end() ? nullptr : found->second;
}

void AnimationCache::removeAnimation(const std::string& name) {
  auto found = animations_.find(name);
  if (found == animations_.end()) return;
  found->second->release();
  animations_.erase(found);
}

void AnimationCache::removeAllAnimations() {
  for (auto& entry : animations_) entry.second->release();
  animations_.clear();
}

// --- Animate --------------------------------------------------------------------------------

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
  if (!animation || animation->getFrames().empty()) return false;
  // The duration is read once, here, so a delay set on the animation later does not change this
  // action's length.
  if (!initWithDuration(animation->getDuration())) return false;
  animation->retain();
  animation_ = animation;
  return true;
}

Animate::~Animate() {
  if (originalFrame_) originalFrame_->release();
  if (animation_) animation_->release();
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  // No index equals -1, so the first update after a start always sets a frame, even on a reused
  // action.
  shown_ = -1;
  if (originalFrame_) originalFrame_->release();
  originalFrame_ = nullptr;
  if (sprite_ && animation_->getRestoreOriginalFrame()) {
    originalFrame_ = sprite_->getSpriteFrame();
    if (originalFrame_) originalFrame_->retain();
  }
}

void Animate::update(float t) {
  if (!sprite_) return;
  const auto& frames = animation_->getFrames();
  const size_t count = frames.size();
  // A loop count of 0 is played as one pass, which keeps the position arithmetic below meaningful.
  const unsigned loops = std::max(1u, animation_->getLoops());
  // Frame k of a pass shows from k/count of that pass on; the very end shows the last frame.
  double units = double(std::clamp(t, 0.f, 1.f)) * double(count) * loops;
  // With 4 frames and 2 loops, t = 0.625 gives 5 units, and 5 % 4 picks index 1 in the second
  // pass. At t = 1 the 8 units would wrap to index 0, hence the separate case for the end.
  size_t index = units >= double(count) * loops ? count - 1 : size_t(std::floor(units)) % count;
  if (int(index) == shown_) return;
  shown_ = int(index);
  sprite_->setSpriteFrame(frames[index]);
}

// The original frame goes back before the sprite pointer is cleared; after that, update does
// nothing until the next start.
void Animate::stop() {
  if (sprite_ && originalFrame_ && animation_->getRestoreOriginalFrame())
    sprite_->setSpriteFrame(originalFrame_);
  sprite_ = nullptr;
  ActionInterval::stop();
}

}  // namespace rt
