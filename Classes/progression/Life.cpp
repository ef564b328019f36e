#include "progression/Life.h"

#include <ctime>

#include "progression/SaveParam.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/TextureCache.h"

namespace {
int64_t SystemSeconds() { return static_cast<int64_t>(std::time(nullptr)); }
SaveParam& store() { return *SaveParam::getInstance(); }
}  // namespace

Life::WallClock Life::s_pWallClock = SystemSeconds;

Life* Life::create() {
  Life* life = new Life();
  if (life->init()) {
    life->autorelease();
    return life;
  }
  delete life;
  return nullptr;
}

bool Life::init() {
  if (!rt::Node::init()) return false;
  rt::TextureCache::getInstance()->addImage("life.png");
  rt::TextureCache::getInstance()->addImage("life_empty.png");
  for (int i = 0; i < kMaxPoints; ++i) {
    float x = kSlotSpacing * i;
    m_pEmpty[i] = rt::Sprite::create("life_empty.png");
    m_pFull[i] = rt::Sprite::create("life.png");
    // A missing picture leaves an empty slot rather than no gauge: the rules still run.
    if (m_pEmpty[i] == nullptr) m_pEmpty[i] = rt::Sprite::create();
    if (m_pFull[i] == nullptr) m_pFull[i] = rt::Sprite::create();
    m_pEmpty[i]->setPosition(x, 0);
    addChild(m_pEmpty[i]);
    m_pFull[i]->setPosition(x, 0);
    addChild(m_pFull[i]);
  }
  store().load("life");
  store().load64("recover_time");
  _update_disp(get());
  return true;
}

int Life::get() { return store().get("life"); }

void Life::_update_disp(int points) {
  for (int i = 0; i < kMaxPoints; ++i) m_pFull[i]->setVisible(i < points);
}

void Life::_update_time() {
  int64_t now = s_pWallClock();
  // With no recovery running (a count set without time) the time starts now, not from 0 in
  // 1970, which would give every point back at once.
  if (get() >= kMaxPoints || store().get64("recover_time") <= 0) {
    store().set64("recover_time", now + kSecondsPerPoint);
  } else {
    store().set64("recover_time", store().get64("recover_time") + kSecondsPerPoint);
  }
}

void Life::dec(bool withTime) {
  int points = get();
  if (points == 0) return;
  if (withTime) _update_time();  // before spending: it asks whether the gauge was full
  store().set("life", points - 1);
  _update_disp(points - 1);
  store().save();
}

void Life::set(int points, bool withTime) {
  store().set("life", points);
  _update_disp(points);
  if (withTime) {
    if (points == kMaxPoints) {
      store().set64("recover_time", 0);
    } else {
      _update_time();
    }
  }
  store().save();
}

void Life::update() {
  int points = get();
  if (points >= kMaxPoints) return;
  int64_t now = s_pWallClock();
  int64_t full = store().get64("recover_time");
  if (full <= 0) return;
  // The next point comes back (missing - 1) steps before the gauge is full.
  int64_t next = full + static_cast<int64_t>(points) * kSecondsPerPoint - 2400;
  if (next > now) return;
  int restored = points > 3 ? kMaxPoints : points + 1;
  set(restored, false);
  if (restored == kMaxPoints) store().set64("recover_time", 0);
  store().save();
  _update_disp(restored);
}
