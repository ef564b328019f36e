/*
 * Animates a pop-up frame between closed and open, and routes touches to its controls while it is
 * up. open and close set m_nAnim and run a scale sequence whose final step calls animationEnd,
 * which settles the state. onEnter registers claim_ with the touch dispatcher and onExit takes it
 * out again. In between, a new touch is offered to the layers from collectTouchTargets, and the
 * one that takes it is kept in held_ so that forward can send it the rest of that touch.
 */
#include "ui/UIFrame.h"

#include <algorithm>

#include "runtime/actions/Composites.h"
#include "runtime/actions/Tweens.h"
#include "runtime/core/Director.h"
#include "runtime/render/TextureCache.h"

namespace {

rt::FiniteTimeAction* easedScale(float seconds, float scale) {
  return rt::EaseSineInOut::create(rt::ScaleTo::create(seconds, scale));
}

// Walks up to the root, because a hidden ancestor hides the frame while the frame's own flag still
// says visible.
bool shownInTree(const rt::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

// A node kept alive across a call that may remove it from its parent.
class KeepAlive {
 public:
  explicit KeepAlive(rt::Ref* ref) : ref_(ref) { ref_->retain(); }
  ~KeepAlive() { ref_->release(); }
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;

 private:
  rt::Ref* ref_;
};

}  // namespace

UIFrame* UIFrame::create(const std::string& image, const rt::Rect& capInsets) {
  auto* frame = new UIFrame();
  if (!frame->onInit(image, capInsets)) {
    delete frame;
    return nullptr;
  }
  frame->autorelease();
  return frame;
}

bool UIFrame::onInit(const std::string& image, const rt::Rect& capInsets) {
  rt::Texture* texture = rt::TextureCache::getInstance()->addImage(image);
  if (!texture) return false;
  const rt::Rect whole(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
  if (!initWithTexture(texture, whole, capInsets)) return false;
  setScale(0);
  setVisible(false);
  return true;
}

UIFrame::~UIFrame() {
  // Covers a frame destroyed while still registered: the dispatcher was given the address of a
  // member that is about to go.
  if (claimRegistered_) rt::Director::getInstance()->getTouchDispatcher().removeHandler(&claim_);
}

void UIFrame::setSize(float width, float height) {
  m_size = rt::Vector2(width, height);
  setPreferredSize(rt::Size(width, height));
}

// A new open or close replaces one still running, so a dialog closed while it pops open
// does not grow back to full size afterwards.
void UIFrame::open(bool animated) {
  stopAllActions();
  setVisible(true);
  if (animated) {
    // The pop lasts 0.25 + 0.1 + 0.05 = 0.4 seconds. Only the closing CallFunc moves the state on
    // to kOpen, so if the actions are stopped early m_nAnim stays at kOpening until the next open
    // or close.
    runAction(rt::Sequence::create({easedScale(0.25f, 1.1f), easedScale(0.1f, 0.95f),
                                    easedScale(0.05f, 1.0f),
                                    rt::CallFunc::create([this] { animationEnd(); })}));
    m_nAnim = kOpening;
  } else {
    setScale(1.0f);
    m_nAnim = kOpen;
  }
}

void UIFrame::close(bool animated) {
  stopAllActions();
  if (animated) {
    runAction(rt::Sequence::create(
        {easedScale(0.25f, 0.0f), rt::CallFunc::create([this] { animationEnd(); })}));
    // The frame stays visible and goes on claiming touches while it shrinks; animationEnd hides
    // it.
    m_nAnim = kClosing;
  } else {
    setScale(0.0f);
    m_nAnim = kClosed;
    setVisible(false);
  }
}

// Goes by the state, not by which sequence ended: in kOpen or kClosed a call changes nothing.
void UIFrame::animationEnd() {
  if (m_nAnim == kOpening) {
    m_nAnim = kOpen;
  } else if (m_nAnim == kClosing) {
    setVisible(false);
    m_nAnim = kClosed;
  }
}

bool UIFrame::isClaiming() const { return isRunning() && m_nAnim != kClosed && shownInTree(this); }

void UIFrame::onEnter() {
  rt::Scale9Sprite::onEnter();
  if (!claimRegistered_) {
    rt::Director::getInstance()->getTouchDispatcher().addSingleTouchHandler(&claim_, kClaimPriority,
                                                                            true);
    claimRegistered_ = true;
  }
}

void UIFrame::onExit() {
  if (claimRegistered_) {
    rt::Director::getInstance()->getTouchDispatcher().removeHandler(&claim_);
    claimRegistered_ = false;
  }
  // With the handler removed, no end or cancel will arrive to release the controls still holding
  // touches, so they are released here.
  claim_.letGo();
  rt::Scale9Sprite::onExit();
}

void UIFrame::collectTouchTargets(std::vector<rt::Layer*>&) const {}

// Offers the touch to the targets in order and stops at the first that takes it. The answer is
// true even when none does, so a tap beside the buttons is still claimed.
bool UIFrame::Claim::onTouchBegan(rt::Touch* touch) {
  if (!frame_.isClaiming()) return false;
  // A closing frame only shields what is beneath; its buttons are done.
  if (frame_.m_nAnim == kClosing) return true;
  KeepAlive frameAlive(&frame_);
  std::vector<rt::Layer*> targets;
  frame_.collectTouchTargets(targets);
  // A control's handler may remove other controls, so the whole list is retained during the loop,
  // and isRunning skips those that have left the scene.
  for (rt::Layer* target : targets) target->retain();
  for (rt::Layer* target : targets) {
    if (target->isRunning() && target->onTouchBegan(touch)) {
      // A second reference, for held_. The loop's own is dropped below, and this one lasts until
      // the touch ends or letGo runs.
      target->retain();
      held_.push_back({touch->getID(), target});
      break;
    }
  }
  for (rt::Layer* target : targets) target->release();
  return true;
}

void UIFrame::Claim::letGo() {
  std::vector<Held> held;
  // held_ is emptied before the releases, so a release that leads back here finds nothing to
  // release twice.
  held.swap(held_);
  for (const Held& h : held) h.target->release();
}

void UIFrame::Claim::onTouchMoved(rt::Touch* touch) { forward(touch, Phase::Moved); }
void UIFrame::Claim::onTouchEnded(rt::Touch* touch) { forward(touch, Phase::Ended); }
void UIFrame::Claim::onTouchCancelled(rt::Touch* touch) { forward(touch, Phase::Cancelled); }

void UIFrame::Claim::forward(rt::Touch* touch, Phase phase) {
  auto it = std::find_if(held_.begin(), held_.end(),
                         [&](const Held& h) { return h.touch == touch->getID(); });
  // A touch that no control took has no entry and stops here.
  if (it == held_.end()) return;
  rt::Layer* target = it->target;
  // Erased before delivery: if the handler takes the frame off the screen, onExit calls letGo,
  // which would otherwise release this target too. Its reference now belongs to this call and is
  // dropped at the end.
  if (phase != Phase::Moved) held_.erase(it);
  // The press may close the dialog and take it (and the button) off the screen: both live
  // until the press is delivered.
  KeepAlive frameAlive(&frame_);
  switch (phase) {
    case Phase::Moved: target->onTouchMoved(touch); break;
    case Phase::Ended: target->onTouchEnded(touch); break;
    case Phase::Cancelled: target->onTouchCancelled(touch); break;
  }
  if (phase != Phase::Moved) target->release();
}

UIFrame2* UIFrame2::create(const std::string& image, const rt::Rect& capInsets) {
  auto* frame = new UIFrame2();
  if (!frame->onInit(image, capInsets)) {
    delete frame;
    return nullptr;
  }
  frame->autorelease();
  return frame;
}

void UIFrame2::close(bool animated, bool remove) {
  if (!remove) {
    close(animated);
    return;
  }
  stopAllActions();
  if (animated) {
    // Removal comes last because it may drop the final reference to the frame; by then
    // animationEnd has already set kClosed.
    runAction(rt::Sequence::create({easedScale(0.25f, 0.0f), rt::CallFunc::create([this] {
                                      animationEnd();
                                      removeFromParent();
                                    })}));
    m_nAnim = kClosing;
  } else {
    setScale(0.0f);
    m_nAnim = kClosed;
    removeFromParent();
  }
}
