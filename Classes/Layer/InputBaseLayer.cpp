/*
 * Turns touch events and recognised gestures into records in m_touch, which other code polls. A
 * callback resets a record before filling it, so no field survives from an earlier gesture. init
 * schedules the late task that empties the one-frame records, while the down record stays until
 * the last finger lifts. Children added or removed through this class are also mirrored in
 * m_children, in the order they were added.
 */
#include "Layer/InputBaseLayer.h"

#include <cmath>

InputBaseLayer* InputBaseLayer::create() {
  auto* layer = new InputBaseLayer();
  if (layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool InputBaseLayer::init() {
  if (!rt::GestureLayer::init()) return false;
  m_nTouchCount = 0;
  clearAllRecord();
  setTouchEnabled(true);
  // After the screens' updates have read them: a record set by a touch lives exactly until
  // the end of the next frame's updates.
  scheduleLate([this](float) { clearFrameRecords(); }, "InputBaseLayer.records");
  return true;
}

void InputBaseLayer::clearRecord(int k) {
  if (k >= 0 && k < kRecordCount) m_touch[k] = TouchRecord();
}

void InputBaseLayer::clearAllRecord() {
  for (int k = 0; k < kRecordCount; ++k) clearRecord(k);
}

void InputBaseLayer::clearFrameRecords() {
  // kDown is left out because it is a held state that touchesEnded clears; clearing it here would
  // make a resting finger look lifted after one frame.
  for (int k : {kUp, kTap, kDoubleTap, kLongTap, kSwipe, kMove, kPinchIn, kPinchOut})
    clearRecord(k);
}

void InputBaseLayer::touchesBegan(const std::vector<rt::Touch*>& touches) {
  if (touches.empty()) return;
  // The gesture layer has counted these touches already; the runtime never lets it go below 0.
  const int before = getFingersDown() - static_cast<int>(touches.size());
  // Two fingers landing together on an untouched screen give 2 - 2 = 0 and start the record. A
  // second finger landing later gives 2 - 1 = 1, so the first finger's point is kept.
  if (before <= 0) {
    m_touch[kDown] = TouchRecord();
    m_touch[kDown].active = 1;
    m_touch[kDown].point = touches.front()->getLocation();
  }
  m_nTouchCount = getFingersDown();
}

void InputBaseLayer::touchesMoved(const std::vector<rt::Touch*>& touches) {
  if (touches.size() >= 2) {
    rt::Touch* a = touches[0];
    rt::Touch* b = touches[1];
    rt::Vec2 now = a->getLocation() - b->getLocation();
    rt::Vec2 then = a->getPreviousLocation() - b->getPreviousLocation();
    float d = std::hypot(now.x, now.y) - std::hypot(then.x, then.y);
    rt::Vec2 middle = (a->getLocation() + b->getLocation()) * 0.5f;
    // A gap growing from 100 to 110 gives d = 10 and a pinch out. Changes of 0.1 or less either
    // way leave k at -1, so jitter writes no record.
    int k = d > 0.1f ? kPinchOut : d < -0.1f ? kPinchIn : -1;
    if (k >= 0) {
      m_touch[k] = TouchRecord();
      m_touch[k].active = 1;
      m_touch[k].value = d;
      m_touch[k].point = middle;
    }
    return;
  }
  // With two fingers down, an event may carry only the one that moved; the finger count keeps that
  // from being read as a drag.
  if (touches.size() == 1 && getFingersDown() <= 1) {
    rt::Touch* t = touches.front();
    TouchRecord& move = m_touch[kMove];
    move = TouchRecord();
    move.active = 1;
    move.count = 1;
    move.vector = t->getLocation() - t->getPreviousLocation();
    move.point = t->getLocation();
    // The cast truncates: (3, 4) gives 5 and (1, 1) gives 1. A shift shorter than one unit gives 0
    // although the record is active.
    move.length = static_cast<int>(std::hypot(move.vector.x, move.vector.y));
  }
}

void InputBaseLayer::touchesEnded(const std::vector<rt::Touch*>& touches) {
  m_nTouchCount = getFingersDown();
  // Lifting one of several fingers only updates the count; the up record waits for the last one.
  if (m_nTouchCount > 0 || touches.empty()) return;
  clearRecord(kDown);
  clearRecord(kMove);
  m_touch[kUp] = TouchRecord();
  m_touch[kUp].active = 1;
  m_touch[kUp].point = touches.front()->getLocation();
}

namespace {
void SetPoint(InputBaseLayer::TouchRecord& record, rt::Vec2 at) {
  record = InputBaseLayer::TouchRecord();
  record.active = 1;
  record.point = at;
}
}  // namespace

void InputBaseLayer::onTap(rt::Vec2 at) { SetPoint(m_touch[kTap], at); }
void InputBaseLayer::onDoubleTap(rt::Vec2 at) { SetPoint(m_touch[kDoubleTap], at); }
void InputBaseLayer::onLongTap(rt::Vec2 at) { SetPoint(m_touch[kLongTap], at); }

void InputBaseLayer::onSwipe(rt::SwipeDirection direction, float distance, float speed) {
  TouchRecord& swipe = m_touch[kSwipe];
  swipe = TouchRecord();
  swipe.active = 1;
  swipe.direction = static_cast<int>(direction);
  swipe.value1 = distance;
  swipe.value2 = speed;
}

void InputBaseLayer::addChild(rt::Node* child) {
  if (child == nullptr) return;
  m_children.push(child);
  rt::GestureLayer::addChild(child);
}

void InputBaseLayer::addChild(rt::Node* child, int localZOrder) {
  if (child == nullptr) return;
  m_children.push(child);
  rt::GestureLayer::addChild(child, localZOrder);
}

void InputBaseLayer::removeChild(rt::Node* child, bool cleanup) {
  for (int i = 0; i < m_children.m_nNum; ++i) {
    if (m_children.m_pBuf[i] == child) {
      // Shifting the later entries down by one keeps the remaining children in order.
      for (int j = i + 1; j < m_children.m_nNum; ++j)
        m_children.m_pBuf[j - 1] = m_children.m_pBuf[j];
      m_children.Resize(m_children.m_nNum - 1);
      break;
    }
  }
  (void)cleanup;  // the layer's children always go with their timers and actions
  rt::GestureLayer::removeChild(child, true);
}
