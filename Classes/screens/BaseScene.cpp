/*
 * Brackets a scene's life with setDispMemory, on in init and off in onExit, and drives the
 * per-frame step through one keyed timer.
 */
#include "screens/BaseScene.h"

#include "platform/Device.h"
#include "screens/OptionScene.h"

bool BaseScene::init(Selector selector) {
  if (!rt::Scene::init()) return false;
  ASystem::Device::getInstance()->setDispMemory(true, this);
  // A null selector schedules no per-frame step.
  if (selector) schedule([this, selector](float dt) { (this->*selector)(dt); }, kUpdateKey);
  OptionScene::setSoundVolume();
  return true;
}

void BaseScene::onUpdate(float dt) { ASystem::Device::getInstance()->onUpdate(dt); }

void BaseScene::onExit() {
  rt::Scene::onExit();
  ASystem::Device::getInstance()->setDispMemory(false, this);
}
