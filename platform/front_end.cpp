#include "platform/front_end.h"

#include <SDL2/SDL.h>
#include "platform/gl.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <thread>

#include "engine/core/world.h"
#include "engine/log/launch_trace.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/event_system.h"
#include "platform/frame_target.h"
#include "platform/key_map.h"
#include "platform/png_writer.h"
#include "platform/renderer.h"
#include "platform/sound_device.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser_window.h"
#endif

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
// Taken while the program loads, before main: the start of "time to first frame".
const Clock::time_point kLaunch = Clock::now();

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}
double NowMs() {
  return MsSince(kLaunch);
}

bool DisplayExpected() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

std::unique_ptr<FrontEnd> FrontEnd::Open(const FrontEndOptions& options, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool driverChosen = driver && *driver;
  if (options.offscreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  } else if (!driverChosen && !DisplayExpected()) {
    return fail(
        "no display to open a window on (DISPLAY is not set): run it under xvfb-run (xvfb-run -s "
        "\"-screen 0 1080x1920x24\" windlass) or render offscreen with SDL_VIDEODRIVER=offscreen "
        "(windlass shot --out board.png)");
  }
  engine::LaunchTrace::Mark("open: begin");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("cannot start SDL video: ") + SDL_GetError() +
                " (without a display use xvfb-run or SDL_VIDEODRIVER=offscreen)");
  engine::LaunchTrace::Mark("open: SDL video started");

  std::unique_ptr<FrontEnd> fe(new FrontEnd());
  fe->options_ = options;
  fe->options_.windowOpen = nullptr;
#ifdef __EMSCRIPTEN__
  fe->options_.gles = true;
#endif
  const bool gles = fe->options_.gles;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn into our own buffers
#ifdef __EMSCRIPTEN__
  // WebGL resolves a multisampled buffer only into one of the same format (RGBA8); the
  // frames keep their alpha at 1, so the page never shows through.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

  int w = std::max(options.width, 1), h = std::max(options.height, 1);
#ifdef __EMSCRIPTEN__
  // The page sizes the canvas (the whole viewport) and the window takes that size; being
  // resizable, SDL follows the page's later resizes, at the device's pixel ratio.
  BrowserCanvasSize(&w, &h);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
#else
  if (!options.offscreen) {
    // A window taller than the screen would hide the board's bottom: shrink it, 9:16 kept.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h * 95 / 100) {
      const double s = usable.h * 0.95 / h;
      w = std::max(1, static_cast<int>(w * s));
      h = std::max(1, static_cast<int>(h * s));
    }
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
#endif
  fe->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!fe->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  engine::LaunchTrace::Mark("open: window made");
  // The drawable's size needs no context; nothing changes it before the first frame unless
  // the window is resized meanwhile.
  fe->UpdateView();
  if (options.windowOpen) options.windowOpen(fe->view_);
  SDL_SetWindowMinimumSize(fe->window_, 90, 160);
  fe->context_ = SDL_GL_CreateContext(fe->window_);
  if (!fe->context_)
    return fail(std::string(gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") +
                SDL_GetError());
  SDL_GL_MakeCurrent(fe->window_, fe->context_);
  engine::LaunchTrace::Mark("open: context made");
#ifndef __EMSCRIPTEN__
  // The window's buffer is cleared and handed to the driver now, never shown (the first
  // swap shows the first frame): on Mesa's software renderer its threads fault the fresh
  // buffer's pages in, all at once and fighting over the page tables, the first time
  // they draw into it. Done here, that happens while this thread builds the shaders and
  // gathers the first frame, instead of in the wait for the first frame to finish (11 ms
  // of a warm launch here). A browser would show the cleared canvas: not there.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glFlush();
#endif
  if (!options.offscreen) {
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    fe->ReadRefresh();
  }
  fe->renderer_ = std::make_unique<Renderer>();
  engine::LaunchTrace::Mark("open: renderer made");
  if (!fe->renderer_->ok()) return fail("the OpenGL shaders did not build (see the log)");
  fe->target_ = std::make_unique<FrameTarget>();
  fe->UpdateView();
  fe->SetAntiAliasing(options.antiAliasing);
  if (!fe->target_->Resize(fe->fbWidth_, fe->fbHeight_, fe->TargetSamples()))
    return fail("cannot allocate the frame buffers");
  engine::LaunchTrace::Mark("open: frame target made");
  return fe;
}

FrontEnd::~FrontEnd() {
  if (world_) world_->SetRenderHook(nullptr);
  sound_.reset();
  target_.reset();
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO);
}

int FrontEnd::targetSamples() const {
  return target_->samples();
}

int FrontEnd::TargetSamples() const {
  return options_.antiAliasing == AntiAliasing::Multisample ? 4 : 0;
}

void FrontEnd::SetAntiAliasing(AntiAliasing aa) {
  options_.antiAliasing = aa;
  renderer_->edgeSmoothing = aa == AntiAliasing::Edges;
}

void FrontEnd::Redraw() {
  if (!world_) return;
  UpdateView();
  target_->Resize(fbWidth_, fbHeight_, TargetSamples());
  target_->Bind();
  renderer_->Draw(*world_, view_, *target_, 0);
}

void FrontEnd::Attach(engine::World& world) {
  world_ = &world;
  world.SetRenderHook([this] { DrawHook(); });
  world.device().SetScreen(view_.width, view_.height);
}

void FrontEnd::Detach(bool worldGone) {
  if (world_ && !worldGone) world_->SetRenderHook(nullptr);
  world_ = nullptr;
}

void FrontEnd::OnKey(engine::Key key, std::function<void()> action) {
  keys_[key] = std::move(action);
}

void FrontEnd::ReadRefresh() {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const int hz =
      display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
  pacer_.SetRefresh(hz);
  engine::Log::Debug("Window: display refresh " +
                     (hz > 0 ? std::to_string(hz) + " Hz" : "unknown") + ", one frame every " +
                     std::to_string(static_cast<int>(pacer_.period() * 1e6)) + " us");
}

void FrontEnd::UpdateView() {
  const PixelRect oldView = view_;
  const int oldWidth = fbWidth_, oldHeight = fbHeight_;
  if (options_.offscreen) {
    fbWidth_ = std::max(options_.width, 1);
    fbHeight_ = std::max(options_.height, 1);
    view_ = {0, 0, fbWidth_, fbHeight_};
  } else {
    SDL_GL_GetDrawableSize(window_, &fbWidth_, &fbHeight_);
    view_ = FitAspect(fbWidth_, fbHeight_);
  }
  if (view_.x != oldView.x || view_.y != oldView.y || view_.width != oldView.width ||
      view_.height != oldView.height || fbWidth_ != oldWidth || fbHeight_ != oldHeight)
    mustDraw_ = true;
  if (world_) {
    engine::Device& d = world_->device();
    if (d.screenWidth != view_.width || d.screenHeight != view_.height)
      d.SetScreen(view_.width, view_.height);
  }
}

bool FrontEnd::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  return !quit_;
}

void FrontEnd::Pointer(PointerEvent::Kind kind, engine::Vec2 windowPoint, int pointerId) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const bool held = kind != PointerEvent::Kind::Down && (pointerId == 0 ? mouseDown_ : true);
  auto p = WindowToView(windowPoint, {static_cast<float>(ww), static_cast<float>(wh)},
                        {static_cast<float>(fbWidth_), static_cast<float>(fbHeight_)}, view_, held);
  if (!p) return;
  PointerEvent ev{kind, *p, pointerId};
  if (onPointer) onPointer(ev);
  switch (kind) {
    case PointerEvent::Kind::Down:
      engine::EventSystem::QueuePointerDown(*p, pointerId);
      break;
    case PointerEvent::Kind::Move:
      engine::EventSystem::QueuePointerMove(*p, pointerId);
      break;
    case PointerEvent::Kind::Up:
      engine::EventSystem::QueuePointerUp(*p, pointerId);
      break;
  }
}

// A browser lets a page make sound only once the player has touched it, so there the audio
// device opens at the first press or key.
void FrontEnd::WakeSound() {
#ifdef __EMSCRIPTEN__
  if (!sound_ && options_.sound && !options_.offscreen) sound_ = std::make_unique<SoundDevice>();
#endif
}

void FrontEnd::HandleEvent(const SDL_Event& e) {
  using K = PointerEvent::Kind;
  if (e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN)
    WakeSound();
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          if (mouseDown_) {
            // A press must not outlive the window's focus, or the rope stays held.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            Pointer(K::Up, {static_cast<float>(x), static_cast<float>(y)}, 0);
            mouseDown_ = false;
          }
          if (onBackground) onBackground();
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          ReadRefresh();
          mustDraw_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          mustDraw_ = true;  // what the window showed may be gone
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_)
        break;
      {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const engine::Vec2 wp{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        // Presses in the letter-box bars are nobody's.
        if (!WindowToView(wp, {static_cast<float>(ww), static_cast<float>(wh)},
                          {static_cast<float>(fbWidth_), static_cast<float>(fbHeight_)}, view_,
                          false))
          break;
        mouseDown_ = true;
        Pointer(K::Down, wp, 0);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Pointer(K::Move, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, 0);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
        break;
      Pointer(K::Up, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, 0);
      mouseDown_ = false;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window_, &ww, &wh);
      const engine::Vec2 wp{e.tfinger.x * ww, e.tfinger.y * wh};
      const int64_t id = e.tfinger.fingerId;
      if (e.type == SDL_FINGERDOWN) {
        // One finger plays; a second one (a palm, a pinch) is nobody's until the first lifts.
        if (!fingers_.empty()) break;
        if (!WindowToView(wp, {static_cast<float>(ww), static_cast<float>(wh)},
                          {static_cast<float>(fbWidth_), static_cast<float>(fbHeight_)}, view_,
                          false))
          break;
        fingers_[id] = 1;  // the mouse is pointer 0
        Pointer(K::Down, wp, 1);
        break;
      }
      auto it = fingers_.find(id);
      if (it == fingers_.end()) break;
      Pointer(e.type == SDL_FINGERUP ? K::Up : K::Move, wp, it->second);
      if (e.type == SDL_FINGERUP) fingers_.erase(it);
      break;
    }
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;
      const engine::Key k = MapKey(e.key.keysym.sym);
      if (k == engine::Key::F11 && !options_.offscreen) {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
      }
      if (k == engine::Key::F12) {
        screenshotPending_ = true;
        break;
      }
      if (k == engine::Key::Unknown) break;
      if (world_) engine::Input::QueueKey(k);
      if (auto it = keys_.find(k); it != keys_.end() && it->second) it->second();
      break;
    }
    default:
      break;
  }
}

bool FrontEnd::FrameChanged() {
  // A minimised or hidden window shows nothing; it is drawn again when it comes back.
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return false;
  const FrameDigest::Result d = digest_.Of(*world_, renderer_->light, renderer_->background);
  const bool changed = mustDraw_ || d.moving || d.hash != shownDigest_ || screenshotPending_ ||
                       options_.showFps || renderer_->tintsMoving();
  shownDigest_ = d.hash;
  mustDraw_ = false;
  return changed;
}

void FrontEnd::DrawHook() {
  drewFrame_ = false;
  if (!drawing_) return;
  if (skipUnchanged_ && !FrameChanged()) return;
  drewFrame_ = true;
  const double t0 = NowMs();
  if (firstFrameMs_ < 0) engine::LaunchTrace::Mark("frame: draw begins");
  target_->Bind();
  renderer_->Draw(*world_, view_, *target_, lastDt_);
  if (options_.showFps && !overlay_.empty()) renderer_->DrawOverlay(overlay_, view_);
  timing_.drawMs = NowMs() - t0;
}

void FrontEnd::Frame(float dt) {
  if (!world_) return;
  UpdateView();
  target_->Resize(fbWidth_, fbHeight_, TargetSamples());
  lastDt_ = dt;
  // Built here rather than in Run, so that every loop stepping frames shows it (the window's
  // with or without a frame limit, the browser's), its first frame included: the real time
  // since the last frame began (not the step, which is fixed while recording) with the last
  // frame's split.
  const double begun = NowMs();
  const double frameMs = lastFrameAt_ < 0 ? static_cast<double>(dt) * 1000.0 : begun - lastFrameAt_;
  lastFrameAt_ = begun;
  if (options_.showFps) {
    recentFrames_.push_back(frameMs);
    if (recentFrames_.size() > 30) recentFrames_.erase(recentFrames_.begin());
    const double avg = std::accumulate(recentFrames_.begin(), recentFrames_.end(), 0.0) /
                       static_cast<double>(recentFrames_.size());
    char line[128];
    std::snprintf(line, sizeof line, "%5.1f ms %3.0f fps  update %.1f  draw %.1f", avg,
                  avg > 0 ? 1000.0 / avg : 0.0, timing_.updateMs, timing_.drawMs);
    overlay_ = line;
  }
  timing_.drawMs = 0;
  drewFrame_ = false;
  const double t0 = NowMs();
  if (firstFrameMs_ < 0) engine::LaunchTrace::Mark("frame: step begins");
  world_->Step(dt);
  timing_.updateMs = NowMs() - t0 - timing_.drawMs;
  if (screenshotPending_) {
    screenshotPending_ = false;
    const std::string path = NextScreenshotPath();
    if (!path.empty()) SaveScreenshot(path);
  }
  if (skipUnchanged_) ++(drewFrame_ ? framesDrawn_ : framesSkipped_);
  if (drewFrame_) {
    // The resolve is part of every windowed frame's drawing; a timed offscreen run pays
    // it too, into the (hidden) window's buffer, so its figure stands for a window's.
    const double r0 = NowMs();
    if (firstFrameMs_ < 0) engine::LaunchTrace::Mark("frame: drawn");
    if (!options_.offscreen || measureGpu_) renderer_->Present(*target_);
    if (measureGpu_) {
#ifdef __EMSCRIPTEN__
      // A browser's finish() does not wait for the GPU; reading a pixel back does.
      unsigned char pixel[4];
      glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
#else
      glFinish();
#endif
      timing_.drawMs += NowMs() - r0;
    }
    if (!options_.offscreen) SDL_GL_SwapWindow(window_);
  }
  if (firstFrameMs_ < 0 && drewFrame_) {
    engine::LaunchTrace::Mark("frame: handed over");
    glFinish();  // the first frame counts once it is finished, not once it is handed over
    firstFrameMs_ = NowMs();
    engine::LaunchTrace::Mark("frame: finished");
    engine::Log::Info("First frame drawn " + std::to_string(static_cast<int>(firstFrameMs_)) +
                      " ms after launch");
    // For checking that work on start-up leaves the first picture as it was.
    if (const char* png = std::getenv("WINDLASS_FIRST_FRAME_PNG"); png && *png) SaveScreenshot(png);
  }
  // The audio device opens once the first frame is up: opening it is a good part of
  // start-up, and sound asked for in the first frame still plays, from here.
  if (!soundTried_ && firstFrameMs_ >= 0) {
    soundTried_ = true;
#ifndef __EMSCRIPTEN__
    if (options_.sound && !options_.offscreen) sound_ = std::make_unique<SoundDevice>();
#endif
    engine::LaunchTrace::Mark("frame: sound device tried");
    engine::LaunchTrace::Flush();
  }
  if (sound_) sound_->Service();
}

void FrontEnd::Run(int maxFrames) {
  skipUnchanged_ = true;
  mustDraw_ = true;
  const auto begin = Clock::now();
  auto last = begin;
  // A run of drawn frames, reported when the window comes to rest (the frame rate of a
  // drag or an animation, for --verbose).
  auto busySince = begin;
  long busyFrames = 0;
  for (int n = 0; (maxFrames <= 0 || n < maxFrames) && PumpEvents(); ++n) {
    const auto start = Clock::now();
    // A long stall (window dragged, machine asleep) must not fling the ropes.
    float dt = std::min(std::chrono::duration<float>(start - last).count(), 0.1f);
    if (n == 0) dt = static_cast<float>(pacer_.period());
    if (fixedStep_ > 0) dt = fixedStep_;
    last = start;
    Frame(dt);
    if (drewFrame_) {
      if (busyFrames++ == 0) busySince = start;
    } else if (busyFrames > 0) {
      const double s = std::chrono::duration<double>(start - busySince).count();
      if (busyFrames >= 30)
        engine::Log::Debug("Window: at rest after " + std::to_string(busyFrames) +
                           " frames drawn in " + std::to_string(s).substr(0, 5) + " s (" +
                           std::to_string(static_cast<int>(busyFrames / s + 0.5)) + " a second)");
      busyFrames = 0;
    }
    // Where the swap did not wait for the display (or nothing was drawn), the rest of the
    // refresh period is slept away rather than spent on frames nobody sees.
    const double wait =
        pacer_.WaitAfter(0, std::chrono::duration<double>(Clock::now() - start).count());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  skipUnchanged_ = false;
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  engine::Log::Debug("Window: " + std::to_string(framesDrawn_) + " frames drawn, " +
                     std::to_string(framesSkipped_) + " left undrawn (unchanged) in " +
                     std::to_string(static_cast<int>(seconds)) + " s");
}

std::vector<uint8_t> FrontEnd::ReadView(int* width, int* height) {
  if (width) *width = view_.width;
  if (height) *height = view_.height;
  return target_->ReadPixels(view_);
}

bool FrontEnd::SaveScreenshot(const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint8_t> px = ReadView(&w, &h);
  if (!WritePng(path, px, w, h, /*ownerOnly=*/true)) return false;
  engine::Log::Info("Screenshot saved to " + path);
  return true;
}

std::string FrontEnd::NextScreenshotPath() const {
  const std::string dir = engine::Platform::UserPicturesDir();
  if (dir.empty()) {
    engine::Log::Error("Screenshot: no folder for pictures (no home folder)");
    return {};
  }
  std::time_t t = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
  std::string base = dir + "/windlass-" + stamp;
  std::string path = base + ".png";
  for (int i = 2; SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb"); ++i) {
    SDL_RWclose(f);
    path = base + "-" + std::to_string(i) + ".png";
  }
  return path;
}

}  // namespace platform
