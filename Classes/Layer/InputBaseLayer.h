#pragma once
// The touch records the screens poll: the board view and the stage map never react to touch
// events directly; their per-frame update reads what happened since the last frame here.
// Records 2 to 8 and the move record last one frame: they are cleared once per frame after
// every update and timer (the runtime's late phase), whether or not anything is drawn.

#include <functional>

#include "base/AArray.h"
#include "runtime/input/GestureLayer.h"

class InputBaseLayer : public rt::GestureLayer {
 public:
  enum Record {
    kDown = 0,
    kMove = 1,
    kUp = 2,
    kTap = 3,
    kDoubleTap = 4,
    kLongTap = 5,
    kSwipe = 6,
    kPinchIn = 7,
    kPinchOut = 8,
    kRecordCount = 9,
  };

  struct TouchRecord {
    unsigned char active = 0;
    rt::Vec2 point;                // design coordinates, origin bottom left
    int count = 0;                 // move: touches moving (1)
    rt::Vec2 vector;               // move: current - previous point
    int length = 0;                // move: whole units of the vector's length
    float value = 0;               // pinch: change of the two fingers' distance
    int direction = 0;             // swipe: 0 left, 1 right, 2 up, 3 down
    float value1 = 0, value2 = 0;  // swipe: distance and speed
  };

  static InputBaseLayer* create();
  bool init() override;

  void touchesBegan(const std::vector<rt::Touch*>& touches) override;
  void touchesMoved(const std::vector<rt::Touch*>& touches) override;
  void touchesEnded(const std::vector<rt::Touch*>& touches) override;
  void onTap(rt::Vec2 at) override;
  void onDoubleTap(rt::Vec2 at) override;
  void onLongTap(rt::Vec2 at) override;
  void onSwipe(rt::SwipeDirection direction, float distance, float speed) override;

  const TouchRecord& record(int k) const { return m_touch[k]; }
  bool isActive(int k) const { return k >= 0 && k < kRecordCount && m_touch[k].active != 0; }
  void clearRecord(int k);
  void clearAllRecord();
  // The records that last one frame, in the order the frame's end clears them.
  void clearFrameRecords();

  int getTouchCount() const { return m_nTouchCount; }

  using rt::Node::addChild;
  void addChild(rt::Node* child) override;
  void addChild(rt::Node* child, int localZOrder) override;
  void removeChild(rt::Node* child, bool cleanup = true) override;

  TouchRecord m_touch[kRecordCount];
  int m_nTouchCount = 0;
  AArray<rt::Node*> m_children;
  std::function<void(rt::Node*, int)> m_callback;  // kept for screens; nothing calls it
};
