#include "platform/Device.h"

#include <cstdio>

#include "base/Counter.h"
#include "base/Memory.h"
#include "progression/SaveParam.h"
#include "runtime/render/Label.h"

namespace ASystem {

Device* Device::s_pInstance = nullptr;

Device* Device::getInstance() {
  if (!s_pInstance) {
    s_pInstance = new Device();
    s_pInstance->onInit();
  }
  return s_pInstance;
}

void Device::destroyInstance() {
  if (s_pInstance) s_pInstance->release();
}

bool Device::onInit() {
  SaveParam::getInstance();
  Counter::getInstance();
  // Without a renderer (a test with no window) there is no texture to print into; the
  // read-out is never shown, so the device works without it.
  m_pMemoryLabel = rt::Label::createWithTTF("00.0", "Arial", 24);
  if (m_pMemoryLabel) {
    m_pMemoryLabel->retain();
    m_pMemoryLabel->setPosition(60, 100);
  }
  return true;
}

Device::~Device() {
  if (m_pMemoryLabel) m_pMemoryLabel->release();
  delete SaveParam::s_pInstance;  // each destructor clears its own instance pointer
  delete Counter::s_pInstance;
  if (s_pInstance == this) s_pInstance = nullptr;
}

void Device::onUpdate(float dt) {
  m_fDelta = dt;
  updateMemory();
}

void Device::updateMemory() {
  if (!m_pMemoryLabel) return;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", Memory::getAvailableMegaBytes());
  m_pMemoryLabel->setString(text);  // the label skips an unchanged text
}

void Device::setDispMemory(bool, rt::Scene*) {}

void Device::counterClear() { Counter::getInstance()->clear(); }
void Device::counterStart(const char* name) { Counter::getInstance()->start(name); }
void Device::counterStop() { Counter::getInstance()->stop(); }
void Device::counterGet(const char* name, double& total, int& count) {
  Counter::getInstance()->get(name, total, count);
}

}  // namespace ASystem
