#pragma once
// UIFrame: the stretchable pop-up frame every dialog is built on. It pops open (1.1, 0.95, 1.0)
// and shrinks away; owners poll m_nAnim and remove the frame once it is back to 0.
//
// While open (or opening, or closing) the frame claims every touch that none of its own
// controls takes, ahead of everything else on the screen: the screens poll their buttons
// (the resign button, the map's stages) and would otherwise act later on a tap made through
// the dialog. The claim asks the frame's own controls first and hands each touch to the one
// that takes it, so the frame's buttons work as usual; a dialog opened later sits above one
// opened earlier.
#include <string>
#include <vector>

#include "runtime/core/Layer.h"
#include "runtime/input/TouchDispatcher.h"
#include "runtime/math/Vector.h"
#include "runtime/render/Scale9Sprite.h"

class UIFrame : public rt::Scale9Sprite {
 public:
  enum Anim { kClosed = 0, kOpening = 1, kOpen = 2, kClosing = 3 };
  // Ahead of every menu (-128) and control (0) of the screens.
  static constexpr int kClaimPriority = -129;

  static UIFrame* create(const std::string& image, const rt::Rect& capInsets);
  // Loads `image` as a nine-slice over the whole picture, hidden at scale 0. False when the
  // picture cannot be loaded.
  bool onInit(const std::string& image, const rt::Rect& capInsets);
  ~UIFrame() override;

  void setSize(float width, float height);
  void open(bool animated);
  void close(bool animated);
  void animationEnd();

  // Whether the frame takes touches now: in the running scene, shown, not closed.
  bool isClaiming() const;

  void onEnter() override;
  void onExit() override;

  int m_nAnim = kClosed;
  rt::Vector2 m_size;

 protected:
  // The controls inside the frame that get the touches it claims (buttons, the edit box).
  virtual void collectTouchTargets(std::vector<rt::Layer*>& targets) const;

 private:
  class Claim : public rt::SingleTouchHandler {
   public:
    explicit Claim(UIFrame& frame) : frame_(frame) {}
    ~Claim() override { letGo(); }
    // Lets go of the controls holding touches (the frame leaves the screen).
    void letGo();
    bool onTouchBegan(rt::Touch* touch) override;
    void onTouchMoved(rt::Touch* touch) override;
    void onTouchEnded(rt::Touch* touch) override;
    void onTouchCancelled(rt::Touch* touch) override;

   private:
    enum class Phase { Moved, Ended, Cancelled };
    void forward(rt::Touch* touch, Phase phase);
    UIFrame& frame_;
    struct Held {
      int touch;
      rt::Layer* target;  // retained while it holds the touch
    };
    std::vector<Held> held_;
  };
  Claim claim_{*this};
  bool claimRegistered_ = false;
};

// The frame that can also take itself away from its parent when it closes.
class UIFrame2 : public UIFrame {
 public:
  static UIFrame2* create(const std::string& image, const rt::Rect& capInsets);
  using UIFrame::close;
  // With `remove`, the animated close ends by removing the frame from its parent, and the
  // immediate close removes it at once instead of hiding it.
  void close(bool animated, bool remove);
};
