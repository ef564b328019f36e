/*
 * Plays named sequences of keyframed node properties, one sequence at a time. A timer on the root
 * node drives update, which first blends from the nodes' current values if a tween was asked for,
 * then applies the timelines at the elapsed time and moves on to chained sequences, reporting each
 * finish to the delegate. running_ is an index into sequences_, or -1 when idle, and generation_
 * changes on every start and stop. The root and the timelines' nodes are retained; manager and
 * delegate hold plain pointers to each other, which either one's destructor clears.
 */
#include "runtime/scenefile/AnimationManager.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace rt {

AnimationManagerDelegate::~AnimationManagerDelegate() {
  for (AnimationManager* manager : managers_)
    if (manager->delegate_ == this) manager->delegate_ = nullptr;
}

// The match is exact, including case; for an unknown name out keeps its value.
bool easingNamed(const std::string& name, Easing& out) {
  static const struct {
    const char* name;
    Easing easing;
  } names[] = {
      {"linear", Easing::Linear},   {"instant", Easing::Instant},     {"easeIn", Easing::EaseIn},
      {"easeOut", Easing::EaseOut}, {"easeInOut", Easing::EaseInOut}, {"sineIn", Easing::SineIn},
      {"sineOut", Easing::SineOut}, {"sineInOut", Easing::SineInOut}, {"backIn", Easing::BackIn},
      {"backOut", Easing::BackOut}, {"bounceOut", Easing::BounceOut}};
  for (const auto& n : names)
    if (name == n.name) {
      out = n.easing;
      return true;
    }
  return false;
}

float ease(Easing easing, float t) {
  constexpr float kPi = 3.14159265358979f;
  constexpr float kBack = 1.70158f;  // overshoot of about 10 %
  t = std::clamp(t, 0.0f, 1.0f);
  switch (easing) {
    case Easing::Linear: return t;
    case Easing::Instant: return t < 1 ? 0 : 1;
    case Easing::EaseIn: return t * t;
    case Easing::EaseOut: return t * (2 - t);
    // Two parabolas that meet at one half: t 0.25 gives 0.125 and t 0.75 gives 0.875.
    case Easing::EaseInOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Easing::SineIn: return 1 - std::cos(t * kPi / 2);
    case Easing::SineOut: return std::sin(t * kPi / 2);
    case Easing::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
    // Dips below zero before rising: t 0.5 gives about -0.088. Callers must therefore expect
    // values outside the two keys.
    case Easing::BackIn: return t * t * ((kBack + 1) * t - kBack);
    case Easing::BackOut: {
      // BackIn turned round, so it overshoots the end instead: t 0.5 gives about 1.088.
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Easing::BounceOut: {
      // Four parabolas that each reach 1 where the next begins, so the curve has no jumps. The
      // later three have their low points at 0.75, 0.9375 and 0.984375.
      if (t < 1 / 2.75f) return 7.5625f * t * t;
      if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
      }
      if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
      }
      t -= 2.625f / 2.75f;
      return 7.5625f * t * t + 0.984375f;
    }
  }
  return t;
}

AnimationManager* AnimationManager::create() {
  auto* manager = new AnimationManager();
  manager->autorelease();
  return manager;
}

AnimationManager::~AnimationManager() {
  setDelegate(nullptr);
  if (root_) {
    root_->unschedule(kTimerKey);
    root_->release();
  }
  for (AnimationSequence& s : sequences_)
    for (Timeline& t : s.timelines)
      if (t.node) t.node->release();
}

void AnimationManager::setRootNode(Node* root) {
  if (root == root_) return;
  // Retained before the old root is released, since the old root may hold the last other reference
  // to the new one, as its parent. A running sequence carries on under the new root's timer.
  if (root) root->retain();
  if (root_) {
    root_->unschedule(kTimerKey);
    root_->release();
  }
  root_ = root;
  scheduleOnRoot();
}

void AnimationManager::scheduleOnRoot() {
  // A raw pointer is safe: the destructor takes the timer away before the manager goes.
  // Asked again on every start: a root taken out of the tree with clean-up lost its timers.
  if (root_ && !root_->isScheduled(kTimerKey))
    root_->schedule([this](float dt) { update(dt); }, kTimerKey);
}

void AnimationManager::addSequence(AnimationSequence sequence) {
  // These references belong to the manager until its destructor gives them back.
  for (Timeline& t : sequence.timelines)
    if (t.node) t.node->retain();
  // Growing the vector may move the stored sequences, so a pointer from find must not be kept
  // across this call.
  sequences_.push_back(std::move(sequence));
}

std::vector<std::string> AnimationManager::getSequenceNames() const {
  std::vector<std::string> names;
  for (const AnimationSequence& s : sequences_) names.push_back(s.name);
  return names;
}

float AnimationManager::getSequenceDuration(const std::string& name) const {
  const AnimationSequence* s = find(name);
  return s ? s->duration : 0;
}

const AnimationSequence* AnimationManager::find(const std::string& name) const {
  int i = indexOf(name);
  return i < 0 ? nullptr : &sequences_[size_t(i)];
}

int AnimationManager::indexOf(const std::string& name) const {
  // With duplicate names the first one added is found.
  for (size_t i = 0; i < sequences_.size(); ++i)
    if (sequences_[i].name == name) return int(i);
  return -1;
}

void AnimationManager::runAnimationsForSequenceNamed(const std::string& name, float tweenDuration) {
  int i = indexOf(name);
  if (i < 0) {
    LogLine("animation: no sequence \"%s\"", name.c_str());
    return;
  }
  // A negative, infinite or NaN tween counts as none, and the sequence starts at its first pose.
  start(i, std::isfinite(tweenDuration) ? std::max(0.0f, tweenDuration) : 0.0f);
}

std::string AnimationManager::getRunningSequenceName() const {
  return running_ < 0 ? std::string() : sequences_[size_t(running_)].name;
}

// The nodes keep the values last written to them.
void AnimationManager::stop() {
  running_ = -1;
  ++generation_;
}

void AnimationManager::start(int index, float tween) {
  scheduleOnRoot();
  ++generation_;
  running_ = index;
  elapsed_ = 0;
  tween_ = tween;
  tweenElapsed_ = 0;
  tweenFrom_.clear();
  const AnimationSequence& s = sequences_[size_t(index)];
  if (tween_ > 0) {
    // Timelines without keys get a snapshot as well, because applyTween pairs snapshots with
    // timelines by index.
    for (const Timeline& t : s.timelines) {
      float v[3];
      read(t.node, t.property, v);
      tweenFrom_.push_back({v[0], v[1], v[2]});
    }
    applyTween(0);
  } else {
    // The first pose is written now, without waiting for the next timer tick.
    apply(s, 0);
  }
}

void AnimationManager::setDelegate(AnimationManagerDelegate* delegate) {
  // Leaving the old delegate's list first also keeps the manager from being listed twice when the
  // same delegate is set again.
  if (delegate_) {
    auto& list = delegate_->managers_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  delegate_ = delegate;
  if (delegate_) delegate_->managers_.push_back(this);
}

void AnimationManager::update(float dt) {
  // The negated comparison turns away NaN along with negative steps.
  if (running_ < 0 || !(dt >= 0) || !std::isfinite(dt)) return;
  retain();  // a report may release the last holder of this manager
  if (tween_ > 0 && tweenElapsed_ < tween_) {
    // Example: with a tween of 0.2 s, 0.15 s already gone and a frame of 0.1 s, the sum is 0.25 s,
    // so the tween ends and 0.05 s is passed on.
    tweenElapsed_ += dt;
    if (tweenElapsed_ < tween_) {
      applyTween(tweenElapsed_ / tween_);
      release();
      return;
    }
    dt = tweenElapsed_ - tween_;  // what is left of the frame goes to the timeline
  }
  elapsed_ += dt;
  // A long frame may finish several chained sequences; each is reported.
  for (int guard = 0; running_ >= 0 && guard < 64; ++guard) {
    // The guard of 64 rounds ends the loop when sequences of zero duration chain in a circle,
    // which would otherwise never leave this frame.
    const AnimationSequence& s = sequences_[size_t(running_)];
    if (elapsed_ < s.duration) break;
    // Writes the exact end pose, even when the frame ran past it.
    apply(s, s.duration);
    // Copied because the report may add a sequence, which can move the one s refers to.
    const std::string finished = s.name;
    const float left = elapsed_ - s.duration;
    int next = s.next.empty() ? -1 : indexOf(s.next);
    if (next >= 0) {
      start(next, 0);
      // start has set elapsed_ to zero; the overshoot is put back so chains keep time. A 1 s
      // sequence reached at 1.03 s begins the next one at 0.03 s.
      elapsed_ = left;
    } else {
      stop();
    }
    // Read after the start or stop above, so only a change made by the report makes the numbers
    // differ. By then the next sequence is already the running one, and the delegate sees it as
    // such.
    const unsigned generation = generation_;
    if (delegate_) delegate_->completedAnimationSequenceNamed(finished);
    if (generation != generation_) break;  // the report started or stopped something itself
  }
  if (running_ >= 0) {
    const AnimationSequence& s = sequences_[size_t(running_)];
    if (elapsed_ < s.duration) apply(s, elapsed_);
  }
  release();
}

void AnimationManager::apply(const AnimationSequence& sequence, float time) {
  for (const Timeline& t : sequence.timelines) {
    if (t.keys.empty() || !t.node) continue;
    if (time < t.keys.front().time) continue;  // not yet touched by this timeline
    // Finds the last key at or before time. The scan stops at the first later key, so keys must be
    // in rising order of time; of several at the same time, the last one counts.
    size_t k = 0;
    while (k + 1 < t.keys.size() && t.keys[k + 1].time <= time) ++k;
    float v[3];
    if (k + 1 == t.keys.size()) {
      std::copy(t.keys[k].value, t.keys[k].value + 3, v);
    } else {
      const Keyframe& a = t.keys[k];
      const Keyframe& b = t.keys[k + 1];
      float span = b.time - a.time;
      // The earlier key's easing shapes the stretch up to the next. Linear from 10 at 1 s to 30 at
      // 3 s, time 1.5 s gives f 0.25 and the value 15.
      float f = ease(a.easing, span > 0 ? (time - a.time) / span : 1);
      for (int c = 0; c < 3; ++c) v[c] = a.value[c] + (b.value[c] - a.value[c]) * f;
    }
    write(t.node, t.property, v);
  }
}

// Blends in a straight line from the snapshot to the first key's value, whatever time that key
// has. Needs a running sequence, since running_ is used as an index.
void AnimationManager::applyTween(float fraction) {
  const AnimationSequence& s = sequences_[size_t(running_)];
  for (size_t i = 0; i < s.timelines.size() && i < tweenFrom_.size(); ++i) {
    const Timeline& t = s.timelines[i];
    if (t.keys.empty() || !t.node) continue;
    float v[3];
    for (int c = 0; c < 3; ++c)
      v[c] = tweenFrom_[i][size_t(c)] +
             (t.keys.front().value[c] - tweenFrom_[i][size_t(c)]) * fraction;
    write(t.node, t.property, v);
  }
}

void AnimationManager::write(Node* node, AnimatedProperty property, const float v[3]) {
  switch (property) {
    case AnimatedProperty::Position: node->setPosition(v[0], v[1]); break;
    case AnimatedProperty::Scale: node->setScale(v[0], v[1]); break;
    case AnimatedProperty::Rotation: node->setRotation(v[0]); break;
    case AnimatedProperty::Opacity:
      // Easing can push a value outside the two keys, so it is clamped before the cast. Adding 0.5
      // rounds to the nearest: 127.6 becomes 128, and 255.5 is still cut to 255.
      node->setOpacity(static_cast<uint8_t>(std::clamp(v[0], 0.0f, 255.0f) + 0.5f));
      break;
    // Visibility is blended like any number and switches at the halfway point.
    case AnimatedProperty::Visible: node->setVisible(v[0] >= 0.5f); break;
    case AnimatedProperty::Color:
      node->setColor(Color3B(static_cast<uint8_t>(std::clamp(v[0], 0.0f, 255.0f) + 0.5f),
                             static_cast<uint8_t>(std::clamp(v[1], 0.0f, 255.0f) + 0.5f),
                             static_cast<uint8_t>(std::clamp(v[2], 0.0f, 255.0f) + 0.5f)));
      break;
  }
}

void AnimationManager::read(const Node* node, AnimatedProperty property, float v[3]) {
  // Components a property does not use stay zero, so the snapshot and the blend work on defined
  // numbers. The order matches write.
  v[0] = v[1] = v[2] = 0;
  switch (property) {
    case AnimatedProperty::Position:
      v[0] = node->getPositionX(), v[1] = node->getPositionY();
      break;
    case AnimatedProperty::Scale: v[0] = node->getScaleX(), v[1] = node->getScaleY(); break;
    case AnimatedProperty::Rotation: v[0] = node->getRotation(); break;
    case AnimatedProperty::Opacity: v[0] = node->getOpacity(); break;
    case AnimatedProperty::Visible: v[0] = node->isVisible() ? 1 : 0; break;
    case AnimatedProperty::Color:
      v[0] = node->getColor().r, v[1] = node->getColor().g, v[2] = node->getColor().b;
      break;
  }
}

}  // namespace rt
