/*
 * Keeps a focus point in unscaled map pixels and turns it into the map's anchor on each onUpdate,
 * so scaling happens around that point and the node's position is left alone.
 */
#include "Layer/TMXInputLayer.h"

#include <algorithm>

#include "Layer/TMXObject.h"

TMXInputLayer* TMXInputLayer::create() {
  auto* layer = new TMXInputLayer();
  if (layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool TMXInputLayer::init() { return InputBaseLayer::init(); }

void TMXInputLayer::setTMXObject(TMXObject* map) {
  if (m_pMap != nullptr) removeChild(m_pMap);
  m_pMap = map;
  if (map == nullptr) return;
  addChild(map);
  const rt::Size tile = map->getTileSize();
  m_focus = rt::Vec2(map->width * tile.width * 0.5f, map->height * tile.height * 0.5f);
}

void TMXInputLayer::resizeMoveArea() {
  const float minX = m_moveArea.origin.x, maxX = m_moveArea.origin.x + m_moveArea.size.width;
  const float minY = m_moveArea.origin.y, maxY = m_moveArea.origin.y + m_moveArea.size.height;
  // The inner max keeps a move area of negative size from giving std::clamp a reversed range,
  // which is undefined; the focus then sticks to the origin.
  m_focus.x = std::clamp(m_focus.x, minX, std::max(minX, maxX));
  m_focus.y = std::clamp(m_focus.y, minY, std::max(minY, maxY));
}

void TMXInputLayer::onUpdate() {
  m_scale = kMagnification;
  // A 40-pixel drag shifts the focus by 10 map pixels, which is 40 on screen at this scale.
  if (isActive(kMove)) m_focus -= record(kMove).vector * (1.0f / kMagnification);
  resizeMoveArea();
  if (m_pMap == nullptr) return;
  const rt::Size tile = m_pMap->getTileSize();
  const float w = m_pMap->width * tile.width, h = m_pMap->height * tile.height;
  if (w > 0 && h > 0) m_pMap->setAnchorPoint(rt::Vec2(m_focus.x / w, m_focus.y / h));
  m_pMap->setScale(m_scale);
}
