#pragma once
// Plays the named timelines of a scene file. A sequence moves properties of nodes of the
// file's tree through keyframes over its duration and may name a follow-up that starts when
// it ends. Each sequence that ends is reported to the delegate, after its follow-up (if any)
// has started, so a delegate that plays something else on a report wins over the follow-up.
//
// The manager runs on the root's timer: its timelines advance exactly while the file's root
// is in the running scene, whoever holds the manager and wherever the delegate is (a layer
// that receives the reports need not be in any scene). The manager retains the root and the
// nodes its timelines move; a delegate that is destroyed leaves the manager without one, so
// a report never reaches a deleted object.
#include <string>
#include <vector>

#include "runtime/core/Node.h"

namespace rt {

class AnimationManager;

class AnimationManagerDelegate {
 public:
  virtual void completedAnimationSequenceNamed(const std::string& name) = 0;

 protected:
  AnimationManagerDelegate() = default;
  virtual ~AnimationManagerDelegate();

 private:
  friend class AnimationManager;
  std::vector<AnimationManager*> managers_;
};

// How a keyframe's value moves on to the next keyframe's.
enum class Easing {
  Linear,
  Instant,  // holds until the next keyframe
  EaseIn,
  EaseOut,
  EaseInOut,
  SineIn,
  SineOut,
  SineInOut,
  BackIn,
  BackOut,
  BounceOut,
};
// The easing of a name as files write it ("linear", "backOut", ...); false for any other.
bool easingNamed(const std::string& name, Easing& out);
// Progress 0..1 through an eased segment at linear progress t in 0..1.
float ease(Easing easing, float t);

enum class AnimatedProperty { Position, Scale, Rotation, Opacity, Visible, Color };

struct Keyframe {
  float time = 0;
  float value[3] = {0, 0, 0};  // x, y / sx, sy / degrees / 0-255 / 0 or 1 / r, g, b
  Easing easing = Easing::Linear;
};

struct Timeline {
  Node* node = nullptr;  // retained by the manager
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<Keyframe> keys;  // in time order
};

struct AnimationSequence {
  std::string name;
  float duration = 0;  // seconds, above 0
  std::string next;    // follow-up sequence, or empty
  std::vector<Timeline> timelines;
};

class AnimationManager : public Ref {
 public:
  static AnimationManager* create();
  ~AnimationManager() override;

  // The root whose timer drives the timelines; retained.
  void setRootNode(Node* root);
  Node* getRootNode() const { return root_; }
  // Sequences reference nodes of the root's tree; the manager retains them.
  void addSequence(AnimationSequence sequence);
  bool hasSequence(const std::string& name) const { return find(name) != nullptr; }
  std::vector<std::string> getSequenceNames() const;
  float getSequenceDuration(const std::string& name) const;

  // Starts the sequence from its beginning; with a tween, properties glide from where they
  // are to the sequence's first values over that many seconds first. An unknown name is
  // a log line and changes nothing.
  void runAnimationsForSequenceNamed(const std::string& name, float tweenDuration = 0);
  // Empty while nothing plays.
  std::string getRunningSequenceName() const;
  void stop();

  void setDelegate(AnimationManagerDelegate* delegate);
  AnimationManagerDelegate* getDelegate() const { return delegate_; }

  // One frame; the root's timer calls it.
  void update(float dt);

  static constexpr const char* kTimerKey = "rt.AnimationManager";

 private:
  friend class AnimationManagerDelegate;
  AnimationManager() = default;
  const AnimationSequence* find(const std::string& name) const;
  int indexOf(const std::string& name) const;
  void start(int sequence, float tween);
  void scheduleOnRoot();
  void apply(const AnimationSequence& sequence, float time);
  void applyTween(float fraction);
  static void write(Node* node, AnimatedProperty property, const float value[3]);
  static void read(const Node* node, AnimatedProperty property, float value[3]);

  Node* root_ = nullptr;
  std::vector<AnimationSequence> sequences_;
  AnimationManagerDelegate* delegate_ = nullptr;
  int running_ = -1;  // index into sequences_
  float elapsed_ = 0;
  float tween_ = 0, tweenElapsed_ = 0;
  std::vector<std::vector<float>> tweenFrom_;  // per timeline of the running sequence
  unsigned generation_ = 0;                    // grows with every start and stop
};

}  // namespace rt
