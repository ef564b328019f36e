#pragma once
// A node that takes one touch at a time and reports what the finger did to it as events
// (pressed, dragged in or out, released inside or outside). Buttons and edit boxes build on it.
//
// A control claims a touch that begins on it (hit-tested in world space, so a button inside
// scaled holders is hit where it is drawn) while it and all its ancestors are visible and it
// is enabled. By default the claim swallows the touch; a control set not to swallow lets the
// same touch reach the multi-touch layers beneath, so a drag that starts on a stage button
// still moves the map. A touch that travels further than the tap slop from where it began is
// a drag, not a press: the control lets go of its highlight and releasing fires nothing.
#include <functional>
#include <vector>

#include "runtime/core/Layer.h"

namespace rt {

enum class ControlEvent : unsigned {
  None = 0,
  TouchDown = 1 << 0,
  DragInside = 1 << 1,
  DragOutside = 1 << 2,
  DragEnter = 1 << 3,
  DragExit = 1 << 4,
  TouchUpInside = 1 << 5,
  TouchUpOutside = 1 << 6,
  TouchCancel = 1 << 7,
  ValueChanged = 1 << 8,
  EditingDidBegin = 1 << 9,
  EditingDidEnd = 1 << 10,
};
constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
  return ControlEvent(unsigned(a) | unsigned(b));
}
constexpr bool HasEvent(ControlEvent set, ControlEvent e) { return (unsigned(set) & unsigned(e)); }

class Control : public Layer {
 public:
  enum class State { Normal, Highlighted, Disabled, Selected };
  using Handler = std::function<void(Ref* sender, ControlEvent event)>;
  static constexpr int kTouchPriority = 0;

  bool init() override;

  // Calls `handler` for each of `events` (several may be or-ed together).
  void addHandler(ControlEvent events, Handler handler);
  void removeAllHandlers() { handlers_.clear(); }
  // Fires `events` to their handlers; the control stays alive through them.
  void sendEvents(ControlEvent events);

  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  virtual void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted_; }
  virtual void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  State getState() const;

  // Whether a touch is pressing this control (began on it and has not become a drag).
  bool isTouchInside(Touch* touch) const;
  bool isPressed() const { return trackedTouch_ >= 0 && !dragged_; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;

 protected:
  // Called when the look should follow a change of state.
  virtual void needsLayout() {}
  void keepAliveThisFrame();

  struct Entry {
    ControlEvent events;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  bool enabled_ = true;
  bool highlighted_ = false;
  bool selected_ = false;
  int trackedTouch_ = -1;
  bool dragged_ = false;
  bool wasInside_ = false;
};

}  // namespace rt
