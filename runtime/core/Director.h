#pragma once
// Runs the game: owns the window, the running scene, the scheduler, the actions and the touch
// dispatcher, and turns SDL's events into touches and application events.
//
// One frame (step): events, then the scene change asked for since the last frame, then timers,
// updates and actions, then drawing, then the autorelease pool drain.
//
// A fade lasts the given time: the outgoing scene goes on running while it darkens over the
// first half; at the middle it leaves (exit hooks, clean-up: its pending one-shot timers are
// cancelled) and the incoming scene enters and runs its updates and actions while it lightens
// over the second half; at the end the incoming scene's enter-transition-finished hook runs.
// No new touch is taken during a fade, and touches down when a scene change begins are
// cancelled (their layers are going).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "runtime/core/Types.h"

namespace rt {

class ActionManager;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextInputReceiver;
class TouchDispatcher;
class WheelHandler;

class Director {
 public:
  static Director* getInstance();

  struct WindowOptions {
    std::string title = "Syougi";
    // 0: fit the design area into the usable part of the desktop.
    int width = 0, height = 0;
    bool fullscreen = false;
    bool hidden = false;
    // A picture found through FileUtils; empty for none.
    std::string icon = "syougi.png";
  };
  // Creates the window and an SDL renderer (accelerated when there is one, else software).
  bool openWindow(const WindowOptions& options);
  void closeWindow();
  bool hasWindow() const { return window_ != nullptr; }
  SDL_Window* getWindow() const { return window_; }
  // Whether the window was given its icon (the picture was found and read).
  bool hasWindowIcon() const { return hasIcon_; }
  Renderer* getRenderer() const { return renderer_.get(); }

  // The design area: every scene is laid out in it (640 x 1136, origin bottom-left).
  Size getWinSize() const { return designSize_; }
  Size getVisibleSize() const { return designSize_; }
  Vec2 getVisibleOrigin() const { return {0, 0}; }
  void setDesignResolutionSize(Size size);
  // The show-all letterbox of the design in an output of the given pixel size.
  static SDL_Rect computeLetterbox(int outputWidth, int outputHeight, Size design);
  const SDL_Rect& getLetterbox() const { return letterbox_; }
  // Window coordinates as SDL events give them (y down) to design coordinates.
  Vec2 convertWindowToDesign(float windowX, float windowY) const;
  // And back: a design point to window coordinates (y down).
  Vec2 convertDesignToWindow(Vec2 design) const;
  // Lets tests place the letterbox without a window: an output of w x h pixels that mouse
  // coordinates map onto one to one.
  void setOutputSizeForTesting(int width, int height);

  void setAnimationInterval(double seconds) {
    animationInterval_ = seconds > 0 ? seconds : 1.0 / 60;
  }
  double getAnimationInterval() const { return animationInterval_; }
  void setDisplayStats(bool on);
  bool isDisplayStats() const { return displayStats_; }
  void setClearColor(Color4B color) { clearColor_ = color; }

  // --- Scenes ---------------------------------------------------------------------------
  // Enters the first scene at once.
  void runWithScene(Scene* scene);
  // Replaces the running scene at the start of the next frame.
  void replaceScene(Scene* scene);
  // Replaces it through a fade through `color` lasting `seconds`.
  void replaceScene(Scene* scene, float seconds, Color3B color = Color3B::BLACK);
  Scene* getRunningScene() const { return running_; }
  bool isTransitioning() const { return fade_.incoming != nullptr || fade_.active; }
  // Ends the running and any waiting scene and forgets all timers, actions and touches.
  // Tests call it between cases; the game calls it before quitting.
  void end();

  // --- Frames ---------------------------------------------------------------------------
  // One frame of dt seconds (tests drive frames with fixed dt).
  void step(float dt);
  // Runs frames at the animation interval until quit is asked. Returns the exit code.
  int mainLoop();
  void requestQuit() { quitRequested_ = true; }
  bool isQuitRequested() const { return quitRequested_; }
  // While stopped, events are still read but timers, actions and drawing wait.
  void stopAnimation() { animating_ = false; }
  void startAnimation();
  bool isAnimating() const { return animating_; }
  uint64_t getTotalFrames() const { return totalFrames_; }
  // The frame being run (every step counts, from 1), or between frames the last one run: what
  // happens in frame N and waits for "the next frame" waits for a number above N.
  uint64_t getFrameNumber() const { return stepCount_; }

  // Draws the current scene again without advancing time and writes it as PNG.
  bool saveScreenshot(const std::string& pngPath);

  void setFullscreen(bool on);
  void toggleFullscreen() { setFullscreen(!isFullscreen()); }
  bool isFullscreen() const;

  // --- Events ---------------------------------------------------------------------------
  void pollEvents();
  void handleEvent(const SDL_Event& event);
  // The window went away (minimised) or came back; the device lost its textures.
  void enterBackground();
  void enterForeground();
  bool isInBackground() const { return background_; }
  void handleRendererReset();

  // --- Keyboard and wheel ----------------------------------------------------------------
  // Gives typed text to `receiver` and starts SDL's text input, with the input method's
  // candidate window placed beside `area` (design coordinates). One receiver at a time: a new
  // one takes the keyboard from the old.
  void startTextInput(TextInputReceiver* receiver, const Rect& area);
  // Stops text input if `receiver` has it.
  void stopTextInput(TextInputReceiver* receiver);
  TextInputReceiver* getTextInputReceiver() const { return textReceiver_; }
  // Where the candidate window was last asked to go, in window coordinates.
  const SDL_Rect& getTextInputRect() const { return textInputRect_; }
  // Wheel handlers are asked last-added first; the first that takes a turn ends it.
  void addWheelHandler(WheelHandler* handler);
  void removeWheelHandler(WheelHandler* handler);

  // Mouse and finger events reach the touch dispatcher through here. A touch that ends in the
  // same frame as it began (a fast click: both arrive in one event poll) ends at the start of
  // the next frame, or just before its id begins again, so that screens polling "a finger is
  // down" in their update see it.
  void touchBegan(int id, Vec2 at);
  void touchMoved(int id, Vec2 at);
  void touchEnded(int id, Vec2 at);

  Scheduler& getScheduler() { return *scheduler_; }
  ActionManager& getActionManager() { return *actionManager_; }
  TouchDispatcher& getTouchDispatcher() { return *touchDispatcher_; }

 private:
  Director();
  ~Director();
  void updateLetterbox();
  void setNextScene(Scene* scene);
  void swapInPending();
  void advanceFade(float dt);
  void draw(const std::string* screenshotPath, bool* screenshotOk);
  void drawFade();
  void updateStats(float dt);
  int touchIdForFinger(int64_t fingerId);
  void releaseHeldEnd(int id);
  void releaseHeldEnds();
  void forgetTouches();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool ownsVideo_ = false;
  bool hasIcon_ = false;
  int windowedWidth_ = 0, windowedHeight_ = 0;

  Size designSize_ = kDesignSize;
  SDL_Rect letterbox_{0, 0, 640, 1136};
  int outputWidth_ = 640, outputHeight_ = 1136;
  // Window coordinates to output pixels (differ on high-density screens).
  float pixelRatioX_ = 1, pixelRatioY_ = 1;

  double animationInterval_ = 1.0 / 60;
  bool displayStats_ = false;
  Color4B clearColor_{0, 0, 0, 255};
  bool animating_ = true;
  bool background_ = false;
  bool quitRequested_ = false;
  uint64_t totalFrames_ = 0;

  Scene* running_ = nullptr;
  Scene* pending_ = nullptr;  // immediate replacement waiting for the next frame
  struct Fade {
    Scene* incoming = nullptr;  // until the middle of the fade
    bool active = false;
    bool touchesCancelled = false;
    float duration = 0, elapsed = 0;
    Color3B color;
  } fade_;

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actionManager_;
  std::unique_ptr<TouchDispatcher> touchDispatcher_;

  bool mouseDown_ = false;
  static constexpr int kFingerSlots = 10;
  int64_t fingers_[kFingerSlots];
  // Touch ids are the mouse (0) and finger slots (1..kFingerSlots).
  uint64_t stepCount_ = 0;
  uint64_t beganAtStep_[kFingerSlots + 1] = {};
  struct HeldEnd {
    int id;
    Vec2 at;
  };
  std::vector<HeldEnd> heldEnds_;

  TextInputReceiver* textReceiver_ = nullptr;
  SDL_Rect textInputRect_{0, 0, 0, 0};
  std::vector<WheelHandler*> wheelHandlers_;

  float statsTime_ = 0;
  int statsFrames_ = 0;
};

}  // namespace rt
