#pragma once
// The game's side of start-up and of the window going away and coming back. One instance
// per process; Application::run hands control to the director's loop.
namespace rt {

class Application {
 public:
  Application();
  virtual ~Application();
  static Application* getInstance();

  // Called once before the first frame: set up search paths, the first scene. False quits.
  virtual bool applicationDidFinishLaunching() = 0;
  // The window was minimised (or the system sent the game away). The event loop keeps
  // running; frames stop when the game stops the director's animation.
  virtual void applicationDidEnterBackground();
  virtual void applicationWillEnterForeground();

  // Launches and runs frames until the window closes. Returns the process exit code.
  int run();

 private:
  static Application* s_pInstance;
};

}  // namespace rt
