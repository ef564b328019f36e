#pragma once
// ASystem::Device: what every screen shares about the machine it runs on. It holds the design
// size and policy set at start-up, the last frame's delta, and the memory read-out; its first
// use brings up the settings store and the stopwatch slots, and its end takes both down.
#include "runtime/core/Ref.h"
#include "runtime/math/Vector.h"

namespace rt {
class Label;
class Scene;
}  // namespace rt

namespace ASystem {

class Device : public rt::Ref {
 public:
  // The one device, made (and initialised) on first use.
  static Device* getInstance();
  // Ends the device, the settings store and the counters (the shell at quitting; tests).
  static void destroyInstance();
  ~Device() override;

  bool onInit();
  // Every scene's per-frame step passes here through BaseScene.
  void onUpdate(float dt);
  void updateMemory();
  // The read-out is never shown: the phone build kept it for development.
  void setDispMemory(bool show, rt::Scene* scene);

  void counterClear();
  void counterStart(const char* name);
  void counterStop();
  void counterGet(const char* name, double& total, int& count);

  float m_fDelta = 0;
  rt::Label* m_pMemoryLabel = nullptr;
  rt::Vector2 m_designSize;
  int m_nPolicy = 0;

  static Device* s_pInstance;

 private:
  Device() = default;
};

}  // namespace ASystem
