/*
 * Builds looping sprite animations from numbered frame names and shares them through the runtime's
 * cache. The range overload expands its numbers and hands them to the array overload, which stores
 * the result by name. setAnimation later looks that name up, so the animation must have been added
 * before it is played.
 */
#include "platform/AAnimeUtil.h"

#include <algorithm>
#include <cstdio>

#include "base/Log.h"
#include "runtime/actions/Composites.h"
#include "runtime/render/Animation.h"
#include "runtime/render/Sprite.h"

void AAnimeUtil::addAnimationCache(const char* format, const char* name, const int* frames,
                                   int count, float duration, bool fromFrameCache) {
  if (!format || !name || !frames || count <= 0) return;
  rt::Animation* animation = rt::Animation::create();
  for (int i = 0; i < count; ++i) {
    char frameName[kMaxNameLength + 1];
    // The format is the caller's own constant, one integer conversion.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(frameName, sizeof frameName, format, frames[i]);
#pragma GCC diagnostic pop
    bool added = fromFrameCache ? animation->addSpriteFrameWithName(frameName)
                                : animation->addSpriteFrameWithFile(frameName);
    if (!added) LogLine("AAnimeUtil: no frame %s for animation %s", frameName, name);
  }
  if (animation->getFrames().empty()) return;
  // The delay divides the duration by the frames asked for, so a missing frame does not
  // stretch the others.
  animation->setDelayPerUnit(duration / float(count));
  // Ten frames asked for over 1 second give a delay of 0.1; if two are missing, the remaining
  // eight play in 0.8 seconds.
  animation->setRestoreOriginalFrame(true);
  rt::AnimationCache::getInstance()->addAnimation(animation, name);
}

void AAnimeUtil::addAnimationCache(const char* format, const char* name, int first, int last,
                                   float duration, bool fromFrameCache) {
  int numbers[kMaxRangeFrames];
  // The end is exclusive: 5 to 9 gives the four frames 5, 6, 7 and 8. A last at or below first
  // gives 0, and the call below then stores nothing.
  int count = std::clamp(last - first, 0, kMaxRangeFrames);
  for (int i = 0; i < count; ++i) numbers[i] = first + i;
  addAnimationCache(format, name, numbers, count, duration, fromFrameCache);
}

void AAnimeUtil::setAnimation(rt::Sprite* sprite, const char* name, bool) {
  if (!sprite || !name) return;
  // Runs before the lookup, so an earlier endless loop ends even when the name is unknown.
  sprite->stopAllActions();
  rt::Animation* animation = rt::AnimationCache::getInstance()->getAnimation(name);
  if (!animation) return;
  sprite->runAction(rt::RepeatForever::create(rt::Animate::create(animation)));
}
