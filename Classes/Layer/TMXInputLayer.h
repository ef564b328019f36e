#pragma once
// Drags the stage map: the map is shown four times magnified with its focus point (a point of
// the map) at the map's position on screen, and a finger moving over the screen moves the
// focus the other way by a quarter, so the map follows the finger. The focus stays inside the
// scroll bounds the owner sets, so every part of the track can be brought on screen and no
// more.

#include "Layer/InputBaseLayer.h"
#include "runtime/core/Types.h"

class TMXObject;

class TMXInputLayer : public InputBaseLayer {
 public:
  static constexpr float kMagnification = 4.0f;

  static TMXInputLayer* create();
  bool init() override;

  // Replaces the map shown and puts the focus on its centre.
  void setTMXObject(TMXObject* map);
  TMXObject* getTMXObject() const { return m_pMap; }
  // The rectangle the focus point may move in, in map pixels.
  void setMoveArea(const rt::Rect& area) { m_moveArea = area; }
  void setFocus(rt::Vec2 focus) { m_focus = focus; }
  rt::Vec2 getFocus() const { return m_focus; }
  float getMapScale() const { return m_scale; }

  // Clamps the focus into the bounds.
  void resizeMoveArea();
  // The owner's per-frame step: follow a drag, clamp, place the map.
  void onUpdate();

 private:
  TMXObject* m_pMap = nullptr;
  rt::Vec2 m_focus;
  rt::Vec2 m_point{320, 568};
  rt::Rect m_moveArea;
  float m_scale = 1.0f;
};
