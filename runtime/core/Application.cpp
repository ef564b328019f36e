/*
 * Launches the game through its start-up hook and then hands the thread to the director's loop. A
 * refused launch gives exit code 1, and the default background hooks stop and restart the
 * director's frames.
 */
#include "runtime/core/Application.h"

#include "runtime/core/Director.h"

namespace rt {

Application* Application::s_pInstance = nullptr;

Application::Application() { s_pInstance = this; }

Application::~Application() {
  if (s_pInstance == this) s_pInstance = nullptr;
}

Application* Application::getInstance() { return s_pInstance; }

void Application::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void Application::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }

int Application::run() {
  if (!applicationDidFinishLaunching()) return 1;
  return Director::getInstance()->mainLoop();
}

}  // namespace rt
