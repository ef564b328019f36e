/*
 * Runs the game: it owns the window, the running scene and the frame loop, and turns SDL events
 * into touches, text and wheel turns in design coordinates. Each step delivers held touch ends,
 * reads events, swaps in a pending scene, then advances timers, actions and any fade before
 * drawing. Scene changes are only queued when requested and take effect at fixed points of a step,
 * so a scene is not torn down inside its own callback. The letterbox and pixel ratios are shared
 * by drawing and input, and updateLetterbox keeps them in line with the window.
 */
#include "runtime/core/Director.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL_image.h>

#include "base/Log.h"
#include "runtime/actions/ActionManager.h"
#include "runtime/core/Application.h"
#include "runtime/core/NotificationCenter.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Scheduler.h"
#include "runtime/files/FileUtils.h"
#include "runtime/input/TextInput.h"
#include "runtime/input/TouchDispatcher.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Texture.h"

namespace rt {

namespace {
// The mouse always uses touch id 0; fingers get ids from 1 upward in touchIdForFinger, so the two
// cannot collide.
constexpr int kMouseTouchId = 0;
constexpr int64_t kNoFinger = -1;
}  // namespace

Director* Director::getInstance() {
  // Never destroyed: nodes alive at exit still reach the scheduler from their destructors.
  static Director* director = new Director();
  return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()) {
  // Slots are free only when they hold kNoFinger; zero would read as a slot taken by finger 0.
  std::fill(std::begin(fingers_), std::end(fingers_), kNoFinger);
  letterbox_ = computeLetterbox(outputWidth_, outputHeight_, designSize_);
}

Director::~Director() { closeWindow(); }

// --- Window -------------------------------------------------------------------------------------

bool Director::openWindow(const WindowOptions& options) {
  // A second call keeps the existing window and ignores the new options.
  if (window_) return true;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      LogLine("Director: no video: %s", SDL_GetError());
      return false;
    }
    // Remembers that this object started the video subsystem, so closeWindow shuts it down only in
    // that case.
    ownsVideo_ = true;
  }
  // A click must arrive once: as a mouse event from the mouse, as a finger from a touch
  // screen. SDL would otherwise copy each into the other.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");

  int width = options.width, height = options.height;
  if (width <= 0 || height <= 0) {
    SDL_Rect usable{0, 0, 1280, 800};
    // Falls back to a 1280x800 desktop when the display cannot be measured. A usable height of 800
    // then allows 720 pixels, or the design height if that is smaller, but not less than 320.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) usable = {0, 0, 1280, 800};
    // The design is tall: fit its height into the usable desktop, with room for the title bar.
    height = std::max(
        320, std::min(static_cast<int>(usable.h * 0.9), static_cast<int>(designSize_.height)));
    // The width follows from the chosen height and the design's aspect ratio, so a window sized
    // here opens with practically no bars.
    width = static_cast<int>(std::lround(height * designSize_.width / designSize_.height));
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, flags);
  if (!window_) {
    LogLine("Director: cannot open a window: %s", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 160, 284);
  hasIcon_ = false;
  // A missing or unreadable icon is logged and does not stop the window from opening.
  if (!options.icon.empty()) {
    std::string path = FileUtils::getInstance()->findFile(options.icon);
    SDL_Surface* icon = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (icon) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
      hasIcon_ = true;
    } else {
      LogLine("Director: no window icon: \"%s\" %s", options.icon.c_str(),
              path.empty() ? "not found" : "unreadable");
    }
  }
  sdlRenderer_ =
      SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  // Software rendering is the fallback when no accelerated renderer with target textures can be
  // made. If that fails too, the window is destroyed, so window_ is non-null after this function
  // only on success.
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer_) {
    LogLine("Director: cannot create a renderer: %s", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  renderer_ = std::make_unique<Renderer>(sdlRenderer_, designSize_);
  // SDL starts text input with the video subsystem; it runs only while an edit box has focus.
  SDL_StopTextInput();
  // Going full screen after the renderer exists lets it follow the resize like any other.
  if (options.fullscreen) setFullscreen(true);
  // Handles the size events that creating the window or going full screen has queued, so the
  // letterbox below is worked out from the current size.
  pollEvents();
  updateLetterbox();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdlRenderer_, &info);
  LogLine("Director: window %dx%d pixels, %s renderer, design area at %d,%d size %dx%d",
          outputWidth_, outputHeight_, info.name ? info.name : "unknown", letterbox_.x,
          letterbox_.y, letterbox_.w, letterbox_.h);
  return true;
}

void Director::closeWindow() {
  // Textures outlive the window (the cache keeps them); their device halves die with it.
  if (sdlRenderer_) Texture::dropAllDeviceTextures();
  // The wrapper uses sdlRenderer_, which in turn belongs to window_, so they go in reverse order
  // of creation. Clearing each pointer makes a second call harmless and lets openWindow start
  // again.
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  sdlRenderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownsVideo_ = false;
}

void Director::setDesignResolutionSize(Size size) {
  if (size.width <= 0 || size.height <= 0) return;
  designSize_ = size;
  updateLetterbox();
}

SDL_Rect Director::computeLetterbox(int outputWidth, int outputHeight, Size design) {
  return Renderer::showAll(outputWidth, outputHeight, design);
}

// Must run after any change of output or design size. Without a window it keeps the last output
// size and only recomputes the design area.
void Director::updateLetterbox() {
  if (window_ && sdlRenderer_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(sdlRenderer_, &outputWidth_, &outputHeight_) != 0) {
      outputWidth_ = ww;
      outputHeight_ = wh;
    }
    // On a high-density display the output has more pixels than the window has units: 2000 pixels
    // across a 1000 unit window give a ratio of 2. Mouse positions come in window units, while the
    // letterbox is in pixels.
    pixelRatioX_ = ww > 0 ? float(outputWidth_) / float(ww) : 1.f;
    pixelRatioY_ = wh > 0 ? float(outputHeight_) / float(wh) : 1.f;
  }
  letterbox_ = computeLetterbox(outputWidth_, outputHeight_, designSize_);
  if (renderer_) renderer_->setViewport(letterbox_);
}

void Director::setOutputSizeForTesting(int width, int height) {
  outputWidth_ = width;
  outputHeight_ = height;
  pixelRatioX_ = pixelRatioY_ = 1;
  letterbox_ = computeLetterbox(width, height, designSize_);
  if (renderer_) renderer_->setViewport(letterbox_);
}

// Goes from design units to output pixels, then divides by the pixel ratio to reach window units.
// The vertical axis is flipped because design y grows upward and window y grows downward.
Vec2 Director::convertDesignToWindow(Vec2 design) const {
  if (designSize_.width <= 0 || designSize_.height <= 0) return {0, 0};
  float px = letterbox_.x + design.x * letterbox_.w / designSize_.width;
  float py = letterbox_.y + (designSize_.height - design.y) * letterbox_.h / designSize_.height;
  return {pixelRatioX_ > 0 ? px / pixelRatioX_ : px, pixelRatioY_ > 0 ? py / pixelRatioY_ : py};
}

// The inverse of convertDesignToWindow. Points in the bars are not clamped: with a letterbox
// starting at x 100, a pixel at x 50 gives a negative design x.
Vec2 Director::convertWindowToDesign(float windowX, float windowY) const {
  if (letterbox_.w <= 0 || letterbox_.h <= 0) return {0, 0};
  float px = windowX * pixelRatioX_, py = windowY * pixelRatioY_;
  float x = (px - letterbox_.x) * designSize_.width / letterbox_.w;
  float y = (py - letterbox_.y) * designSize_.height / letterbox_.h;
  return {x, designSize_.height - y};
}

void Director::setFullscreen(bool on) {
  if (!window_ || on == isFullscreen()) return;
  // The size must be read before the switch, since afterwards the window reports the full screen
  // size.
  if (on) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogLine("Director: cannot switch full screen %s: %s", on ? "on" : "off", SDL_GetError());
  }
  // Without a window manager nothing gives the old size back.
  if (!on && windowedWidth_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  updateLetterbox();
}

bool Director::isFullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) &
                     (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Director::setDisplayStats(bool on) {
  displayStats_ = on;
  statsTime_ = 0;
  statsFrames_ = 0;
  if (!on && window_) SDL_SetWindowTitle(window_, "Syougi");
}

void Director::updateStats(float dt) {
  if (!displayStats_) return;
  statsTime_ += dt;
  ++statsFrames_;
  // Averages over at least half a second so the title stays readable: 30 frames in 0.5 s show as
  // 60.0 fps and 16.67 ms.
  if (statsTime_ < 0.5f) return;
  char title[96];
  std::snprintf(title, sizeof title, "Syougi  %.1f fps  %.2f ms", statsFrames_ / statsTime_,
                1000.f * statsTime_ / statsFrames_);
  if (window_) SDL_SetWindowTitle(window_, title);
  statsTime_ = 0;
  statsFrames_ = 0;
}

// --- Scenes -------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  // With a scene already running this becomes an ordinary replacement, which waits for the next
  // step. Only the first scene enters at once.
  if (running_) {
    replaceScene(scene);
    return;
  }
  scene->retain();
  running_ = scene;
  running_->onEnter();
  running_->onEnterTransitionDidFinish();
}

// Takes over a reference the caller has already retained and drops the one it displaces, so when
// several replacements are asked for in one step the last wins.
void Director::setNextScene(Scene* scene) {
  if (pending_) pending_->release();
  pending_ = scene;
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  if (scene == running_ && !isTransitioning()) {
    LogLine("Director: the running scene cannot replace itself");
    return;
  }
  scene->retain();
  setNextScene(scene);
}

void Director::replaceScene(Scene* scene, float seconds, Color3B color) {
  if (!scene) return;
  if (seconds <= 0) {
    replaceScene(scene);
    return;
  }
  if (scene == running_ && !isTransitioning()) {
    LogLine("Director: the running scene cannot replace itself");
    return;
  }
  // Retained before anything is released, because the same scene may already be the pending or
  // incoming one and could otherwise be destroyed here.
  scene->retain();
  if (pending_) {
    pending_->release();
    pending_ = nullptr;
  }
  // A new fade takes over from the same darkness: a scene still waiting to come in is
  // dropped, and one that has just come in starts leaving without having finished entering.
  float darkness = 0;
  if (fade_.active) {
    float half = fade_.duration / 2;
    darkness = fade_.incoming ? fade_.elapsed / half : 1 - (fade_.elapsed - half) / half;
    darkness = std::clamp(darkness, 0.f, 1.f);
  }
  const bool darkening = fade_.incoming != nullptr;  // the running scene is already leaving
  if (darkening) fade_.incoming->release();
  if (running_ && !darkening) running_->onExitTransitionDidStart();
  fade_.incoming = scene;
  fade_.active = true;
  fade_.touchesCancelled = false;
  fade_.color = color;
  fade_.duration = seconds;
  // Places the new fade at the moment of its first half with the same darkness. Interrupting a 1 s
  // fade at 0.75 s gives darkness 0.5, so a new 2 s fade starts at 0.5 s, halfway through its
  // darkening second.
  fade_.elapsed = darkness * seconds / 2;
  touchDispatcher_->setEnabled(false);
}

// Runs between event handling and the scene's updates. pending_ is cleared before any callback, so
// a replacement requested from onEnter is queued for the next step and not lost.
void Director::swapInPending() {
  if (!pending_) return;
  Scene* next = pending_;
  pending_ = nullptr;
  // Touches still down belonged to the old scene's layers; they end here as cancels.
  touchDispatcher_->cancelAll();
  if (running_) {
    running_->onExitTransitionDidStart();
    running_->onExit();
    running_->cleanup();
    running_->release();
  }
  running_ = next;  // the reference taken in replaceScene
  running_->onEnter();
  running_->onEnterTransitionDidFinish();
}

// The scenes change places at the darkest point, halfway through: a 1 s fade swaps at 0.5 s and
// finishes at 1 s. The old scene got its onExitTransitionDidStart when the fade was requested, so
// only onExit and cleanup remain here.
void Director::advanceFade(float dt) {
  if (!fade_.active) return;
  if (!fade_.touchesCancelled) {
    // Outside any touch delivery: a fade is often started from inside one.
    touchDispatcher_->cancelAll();
    fade_.touchesCancelled = true;
  }
  fade_.elapsed += dt;
  float half = fade_.duration / 2;
  if (fade_.incoming && fade_.elapsed >= half) {
    Scene* next = fade_.incoming;
    fade_.incoming = nullptr;
    if (running_) {
      running_->onExit();
      running_->cleanup();
      running_->release();
    }
    running_ = next;
    running_->onEnter();
  }
  // Tested separately from the swap, so one long step can do both. Touches come back on before the
  // scene is told it has finished entering.
  if (!fade_.incoming && fade_.elapsed >= fade_.duration) {
    fade_.active = false;
    touchDispatcher_->setEnabled(true);
    if (running_) running_->onEnterTransitionDidFinish();
  }
}

// Ends input first, while the scene and its layers still exist, then drops the waiting scenes and
// takes the running one through its full exit. The autorelease pool is emptied last, to release
// what those callbacks left in it.
void Director::end() {
  forgetTouches();
  // stopTextInput clears textReceiver_ without telling the receiver, so the receiver is notified
  // here through the saved pointer.
  if (TextInputReceiver* receiver = textReceiver_) {
    stopTextInput(receiver);
    receiver->onTextInputStopped();
  }
  if (fade_.incoming) fade_.incoming->release();
  fade_ = Fade();
  touchDispatcher_->setEnabled(true);
  if (pending_) pending_->release();
  pending_ = nullptr;
  if (running_) {
    running_->onExitTransitionDidStart();
    running_->onExit();
    running_->cleanup();
    running_->release();
    running_ = nullptr;
  }
  AutoreleasePool::current().clear();
}

// --- Frames -------------------------------------------------------------------------------------

void Director::startAnimation() { animating_ = true; }

void Director::step(float dt) {
  // The count is raised before events are read, so beganAtStep_ can tell a touch that began in
  // this step from an older one.
  ++stepCount_;
  // Comes before polling, so only ends held in an earlier step go out here; those held during this
  // step's polling wait for the next one.
  releaseHeldEnds();
  if (window_) pollEvents();
  swapInPending();
  if (animating_) {
    scheduler_->update(dt);
    actionManager_->update(dt);
    advanceFade(dt);
    if (renderer_) draw(nullptr, nullptr);
    updateStats(dt);
    ++totalFrames_;
  }
  // Emptied once per step, after everything that might still use an autoreleased object in this
  // frame, and also while frames are stopped.
  AutoreleasePool::current().clear();
}

void Director::draw(const std::string* screenshotPath, bool* screenshotOk) {
  updateLetterbox();
  renderer_->beginFrame(clearColor_);
  if (running_) running_->visit(*renderer_, glm::mat3(1.f));
  drawFade();
  // The picture is taken after the fade is drawn but before endFrame, while the finished frame can
  // still be read back from the renderer.
  if (screenshotPath) *screenshotOk = renderer_->saveScreenshot(*screenshotPath);
  renderer_->endFrame();
}

void Director::drawFade() {
  if (!fade_.active || fade_.duration <= 0) return;
  float half = fade_.duration / 2;
  // The same curve as in the fading replaceScene: darkness climbs from 0 to 1 while a scene is
  // waiting to come in, then falls back to 0. In a 1 s fade, 0.25 s and 0.75 s are both half dark.
  float darkness = fade_.incoming ? fade_.elapsed / half : 1 - (fade_.elapsed - half) / half;
  darkness = std::clamp(darkness, 0.f, 1.f);
  Color4B color(fade_.color, static_cast<uint8_t>(std::lround(255 * darkness)));
  renderer_->drawSolidQuad(Rect(Vec2(), designSize_), glm::mat3(1.f), color,
                           BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

bool Director::saveScreenshot(const std::string& pngPath) {
  if (!renderer_) {
    LogLine("Director: no window to take a screenshot of");
    return false;
  }
  bool ok = false;
  draw(&pngPath, &ok);
  return ok;
}

int Director::mainLoop() {
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  while (!quitRequested_) {
    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = double(now - last) / double(frequency);
    if (!animating_) {
      // Frames are stopped (in the background): keep reading events, slowly.
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 100)) handleEvent(event);
      pollEvents();
      // Restarts the clock, so the time spent stopped does not count as one long frame on return.
      last = SDL_GetPerformanceCounter();
      AutoreleasePool::current().clear();
      continue;
    }
    if (elapsed < animationInterval_) {
      double wait = animationInterval_ - elapsed;
      // Sleeps to about a millisecond before the frame is due and loops through the rest, because
      // a delay may overrun. With 10 ms left it sleeps 9 ms; at 2 ms or less it does not sleep.
      if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000));
      continue;
    }
    last = now;
    // A long stall (a debugger, a dragged window) must not jump the game clock.
    step(static_cast<float>(std::min(elapsed, 0.25)));
  }
  end();
  return 0;
}

// --- Events -------------------------------------------------------------------------------------

void Director::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
}

// Gives a finger the same small id from press to release. Known fingers are looked up first, then
// the lowest free slot is taken: slot 0 gives id 1, leaving 0 to the mouse.
int Director::touchIdForFinger(int64_t fingerId) {
  for (int i = 0; i < kFingerSlots; ++i) {
    if (fingers_[i] == fingerId) return i + 1;
  }
  for (int i = 0; i < kFingerSlots; ++i) {
    if (fingers_[i] == kNoFinger) {
      fingers_[i] = fingerId;
      return i + 1;
    }
  }
  return -1;  // more fingers than slots: ignored
}

void Director::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: requestQuit(); break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: updateLetterbox(); break;
        // Only minimising counts: X11 reports hidden-then-shown while a window opens.
        case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: enterForeground(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A button held while the window loses focus never sends its release.
          forgetTouches();
          break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: enterBackground(); break;
    case SDL_APP_DIDENTERFOREGROUND: enterForeground(); break;
    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET: handleRendererReset(); break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11 ||
          (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) {
        // Key repeats are swallowed, or holding the key would flip the mode over and over. The
        // shortcut never reaches the text receiver.
        if (!event.key.repeat) toggleFullscreen();
        break;
      }
      // Held Backspace repeats, as in any text field.
      if (textReceiver_) textReceiver_->onTextKey(event.key.keysym.sym);
      break;
    case SDL_TEXTINPUT:
      if (textReceiver_) textReceiver_->onTextInput(event.text.text);
      break;
    case SDL_TEXTEDITING:
      if (textReceiver_) textReceiver_->onTextEditing(event.edit.text, event.edit.start);
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // Prefers the fractional amount that smooth wheels and touchpads report, and uses whole
      // notches when it is zero.
      float amount = event.wheel.preciseY != 0 ? event.wheel.preciseY : float(event.wheel.y);
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
      Vec2 at = convertWindowToDesign(float(event.wheel.mouseX), float(event.wheel.mouseY));
      // Works on a copy, newest handler first, because a handler may add or remove handlers while
      // it is called. The first to return true ends the turn.
      std::vector<WheelHandler*> handlers(wheelHandlers_.rbegin(), wheelHandlers_.rend());
      for (WheelHandler* h : handlers) {
        // A handler taken away by an earlier one during this turn is not asked.
        if (std::find(wheelHandlers_.begin(), wheelHandlers_.end(), h) == wheelHandlers_.end())
          continue;
        if (h->onMouseWheel(amount, at.x, at.y)) break;
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      touchBegan(kMouseTouchId,
                 convertWindowToDesign(float(event.button.x), float(event.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      touchMoved(kMouseTouchId,
                 convertWindowToDesign(float(event.motion.x), float(event.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      // mouseDown_ is false after forgetTouches, so a release arriving after a focus loss does not
      // end a touch that was already cancelled.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          !mouseDown_)
        break;
      mouseDown_ = false;
      touchEnded(kMouseTouchId,
                 convertWindowToDesign(float(event.button.x), float(event.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // SDL's renderer has already made a finger's place a fraction of the renderer's
      // viewport, which is the design area (clamped to its edges, so a finger in a bar
      // lands on the nearest edge); without one it is a fraction of the window.
      Vec2 at;
      if (sdlRenderer_) {
        at = Vec2(event.tfinger.x * designSize_.width, (1 - event.tfinger.y) * designSize_.height);
      } else {
        at = convertWindowToDesign(event.tfinger.x * float(outputWidth_),
                                   event.tfinger.y * float(outputHeight_));
      }
      int id = touchIdForFinger(event.tfinger.fingerId);
      if (id < 0) break;
      if (event.type == SDL_FINGERDOWN) {
        touchBegan(id, at);
      } else if (event.type == SDL_FINGERMOTION) {
        touchMoved(id, at);
      } else {
        touchEnded(id, at);
        // Frees the slot that touchIdForFinger handed out, so the next finger may get the same id
        // even while this one's end is still held; touchBegan sorts that out.
        fingers_[id - 1] = kNoFinger;
      }
      break;
    }
    default: break;
  }
}

void Director::enterBackground() {
  // The minimise event and the system's background event can both arrive for one change; only the
  // first is acted on.
  if (background_) return;
  background_ = true;
  forgetTouches();
  if (Application* app = Application::getInstance())
    app->applicationDidEnterBackground();
  else
    stopAnimation();
}

// --- Touches, keyboard, wheel -------------------------------------------------------------------

void Director::touchBegan(int id, Vec2 at) {
  // A quick second tap can reuse an id whose end is still held. Delivering that end first keeps
  // every begin paired with its own end.
  releaseHeldEnd(id);
  if (id >= 0 && id <= kFingerSlots) beganAtStep_[id] = stepCount_;
  touchDispatcher_->touchBegan(id, at);
}

void Director::touchMoved(int id, Vec2 at) { touchDispatcher_->touchMoved(id, at); }

void Director::touchEnded(int id, Vec2 at) {
  // A press and release read in the same step would be over before any frame showed the press. The
  // end is therefore held: both read in step 7, it goes out at the start of step 8.
  if (id >= 0 && id <= kFingerSlots && beganAtStep_[id] == stepCount_ &&
      touchDispatcher_->findTouch(id)) {
    heldEnds_.push_back({id, at});
    return;
  }
  touchDispatcher_->touchEnded(id, at);
}

void Director::releaseHeldEnd(int id) {
  for (size_t i = 0; i < heldEnds_.size(); ++i) {
    if (heldEnds_[i].id != id) continue;
    // Copied and erased before delivery, because the touch handlers may change heldEnds_.
    HeldEnd held = heldEnds_[i];
    heldEnds_.erase(heldEnds_.begin() + long(i));
    touchDispatcher_->touchEnded(held.id, held.at);
    return;
  }
}

void Director::releaseHeldEnds() {
  std::vector<HeldEnd> held;
  // Swapping the list out first leaves heldEnds_ empty while handlers run, so changes they cause
  // do not disturb this loop.
  held.swap(heldEnds_);
  for (const HeldEnd& h : held) touchDispatcher_->touchEnded(h.id, h.at);
}

void Director::forgetTouches() {
  // Held ends are dropped before the cancel, so a touch waiting for its end receives a cancel and
  // not both.
  heldEnds_.clear();
  touchDispatcher_->cancelAll();
  mouseDown_ = false;
  std::fill(std::begin(fingers_), std::end(fingers_), kNoFinger);
}

void Director::startTextInput(TextInputReceiver* receiver, const Rect& area) {
  if (!receiver) return;
  TextInputReceiver* previous = textReceiver_;
  // The new receiver is in place before the old one is told, so if the old one answers by calling
  // stopTextInput for itself, the mismatch makes that call do nothing.
  textReceiver_ = receiver;
  if (previous && previous != receiver) previous->onTextInputStopped();
  // The candidate window goes just below the box, as in any desktop text field.
  Vec2 topLeft = convertDesignToWindow({area.getMinX(), area.getMaxY()});
  Vec2 bottomRight = convertDesignToWindow({area.getMaxX(), area.getMinY()});
  SDL_Rect rect{int(std::lround(topLeft.x)), int(std::lround(topLeft.y)),
                std::max(1, int(std::lround(bottomRight.x - topLeft.x))),
                std::max(1, int(std::lround(bottomRight.y - topLeft.y)))};
  SDL_SetTextInputRect(&rect);
  textInputRect_ = rect;
  SDL_StartTextInput();
}

void Director::stopTextInput(TextInputReceiver* receiver) {
  // Only the current receiver can stop input, so an edit box that has already lost focus cannot
  // end another's session.
  if (!receiver || receiver != textReceiver_) return;
  textReceiver_ = nullptr;
  SDL_StopTextInput();
}

void Director::addWheelHandler(WheelHandler* handler) {
  if (!handler) return;
  // Removing first keeps each handler in the list once. Adding one again moves it to the end,
  // where it is asked first.
  removeWheelHandler(handler);
  wheelHandlers_.push_back(handler);
}

void Director::removeWheelHandler(WheelHandler* handler) {
  wheelHandlers_.erase(std::remove(wheelHandlers_.begin(), wheelHandlers_.end(), handler),
                       wheelHandlers_.end());
}

void Director::enterForeground() {
  // Restored and maximised events also come when the window was never in the background; those
  // stop here and post nothing.
  if (!background_) return;
  background_ = false;
  if (Application* app = Application::getInstance())
    app->applicationWillEnterForeground();
  else
    startAnimation();
  // Posted after the application hook, so with the default hook frames are already running again
  // when observers hear of it.
  NotificationCenter::getInstance()->post(kEventComeToForeground);
}

void Director::handleRendererReset() {
  LogLine("Director: the render device was reset; reloading textures");
  // Textures first, so observers of the foreground event find them again.
  NotificationCenter::getInstance()->post(kEventRendererReset);
  NotificationCenter::getInstance()->post(kEventComeToForeground);
}

}  // namespace rt
