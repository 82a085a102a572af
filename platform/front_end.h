#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/vec.h"
#include "platform/frame_digest.h"
#include "platform/frame_pacer.h"
#include "platform/view_fit.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class World;
}

namespace platform {

class FrameTarget;
class Renderer;
class SoundDevice;

// How the picture's edges are smoothed.
enum class AntiAliasing {
  Edges,        // one sample a pixel and the renderer's edge pass (the default)
  Multisample,  // four samples a pixel, resolved
  None,         // one sample a pixel, nothing more (reference pictures are made of these)
};

struct FrontEndOptions {
  int width = 540;  // window size (offscreen: the picture's size)
  int height = 960;
  // A hidden window whose frames are only read back (SDL's offscreen video driver unless
  // SDL_VIDEODRIVER says otherwise).
  bool offscreen = false;
  bool vsync = true;
  bool showFps = false;
  bool sound = true;
  // An OpenGL ES 3.0 context, the kind a browser's WebGL 2 gives (always so in the browser
  // build), instead of desktop OpenGL 3.3 core.
  bool gles = false;
  AntiAliasing antiAliasing = AntiAliasing::Edges;
  std::string title = "Windlass";
  // Called by Open once the window is open, before its OpenGL context is made, with the
  // view the first frame will be drawn in (the screen size the game is laid out for); not
  // kept.
  std::function<void(PixelRect view)> windowOpen;
};

// One pointer event as the front end hands it to the game (screen pixels, origin
// bottom-left).
struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Down;
  engine::Vec2 position;
  int pointerId = 0;
};

// Where a frame's time went, in milliseconds.
struct FrameTiming {
  double updateMs = 0;  // World::Step without the drawing
  double drawMs = 0;    // the render phase, until the GPU finished (when measured)
};

// The desktop window (or an offscreen surface), its OpenGL context and the frame loop: SDL
// input goes to the engine's event system and key state, the world is stepped by real frame
// time and drawn by the renderer in its render phase, sounds play on the audio device.
class FrontEnd {
 public:
  // Null with a one-line reason in `error` when no window or OpenGL context can be had.
  static std::unique_ptr<FrontEnd> Open(const FrontEndOptions& options, std::string* error);
  ~FrontEnd();

  // Draws `world` from now on: sets its render hook and keeps its device's screen size
  // equal to the view.
  void Attach(engine::World& world);
  // Stops drawing the attached world (its render hook is cleared). With `worldGone` the
  // world was already destroyed and is not touched.
  void Detach(bool worldGone = false);
  // Off: frames step the world without drawing it (runs that only want the last picture).
  void SetDrawing(bool on) { drawing_ = on; }
  // Above 0: Run steps the world by exactly this much a frame, whatever time passed (a
  // recorded session then replays frame for frame); 0: by the real frame time.
  void SetFixedStep(float dt) { fixedStep_ = dt; }
  // Seconds between two refreshes of the window's display (1/60 where it does not say).
  float refreshPeriod() const { return static_cast<float>(pacer_.period()); }
  // The host's own action for a key (pause, fail screen); runs between frames. F11
  // (fullscreen) and F12 (screenshot) belong to the front end.
  void OnKey(engine::Key key, std::function<void()> action);
  // Sees every pointer event before the game gets it (recording).
  std::function<void(const PointerEvent&)> onPointer;

  // Handles pending window events; false once the window was asked to close.
  bool PumpEvents();
  // One frame: steps the world by dt (drawing inside its render phase) and shows it.
  void Frame(float dt);
  // Draws the attached world again as it stands, without stepping it (pictures made of
  // several drawings of one moment); ReadView reads it.
  void Redraw();
  // Frames at the display's pace until the window closes (or after `maxFrames` frames,
  // when above 0). A frame that would look like the one on screen is stepped but not
  // drawn, so a game at rest costs next to nothing.
  void Run(int maxFrames = 0);

  // Window frames drawn and left undrawn (nothing had changed) so far.
  long framesDrawn() const { return framesDrawn_; }
  long framesSkipped() const { return framesSkipped_; }
  // The host's action when the window loses the focus or is minimised (the pause popup).
  std::function<void()> onBackground;
#ifdef __EMSCRIPTEN__
  // Hands the frame loop to the browser, one frame per animation frame, and returns at once
  // (a page cannot block); `afterFrame` runs after each. The front end lives on with the page.
  void RunInBrowser(std::function<void()> afterFrame);
#endif

  // The view as the last frame drew it, as a PNG; logs the path.
  bool SaveScreenshot(const std::string& path);
  std::vector<uint8_t> ReadView(int* width, int* height);

  // From the next frame on (the quality tool compares them on one moment).
  void SetAntiAliasing(AntiAliasing aa);
  // With GPU finishing inside the measured draw time (a little slower, honest figures).
  void SetMeasureGpu(bool on) {
    measureGpu_ = on;
  }
  const FrameTiming& lastTiming() const {
    return timing_;
  }
  PixelRect view() const {
    return view_;
  }
  Renderer& renderer() {
    return *renderer_;
  }
  // Samples a pixel of the buffers frames are drawn into.
  int targetSamples() const;
  // Milliseconds from process start to the first drawn frame; negative before it.
  double firstFrameMs() const {
    return firstFrameMs_;
  }

 private:
  FrontEnd() = default;
  void HandleEvent(const SDL_Event& e);
  void WakeSound();
  void UpdateView();
  void Pointer(PointerEvent::Kind kind, engine::Vec2 windowPoint, int pointerId);
  void DrawHook();
  bool FrameChanged();
  void ReadRefresh();
  int TargetSamples() const;  // what the anti-aliasing asks of the target
  std::string NextScreenshotPath() const;

  FrontEndOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<FrameTarget> target_;
  std::unique_ptr<SoundDevice> sound_;
  bool soundTried_ = false;
  engine::World* world_ = nullptr;
  std::map<engine::Key, std::function<void()>> keys_;
  PixelRect view_;
  int fbWidth_ = 0, fbHeight_ = 0;
  bool quit_ = false;
  bool mouseDown_ = false;
  std::map<int64_t, int> fingers_;  // SDL finger id -> pointer id
  bool screenshotPending_ = false;
  bool measureGpu_ = false;
  bool drawing_ = true;
  // While running paced, frames that would look like the last one are not drawn.
  bool skipUnchanged_ = false;
  bool drewFrame_ = false;
  bool mustDraw_ = true;  // the window was exposed, resized or restored
  uint64_t shownDigest_ = 0;
  FrameDigest digest_;
  FramePacer pacer_;
  long framesDrawn_ = 0, framesSkipped_ = 0;
  float lastDt_ = 0;
  float fixedStep_ = 0;
  FrameTiming timing_;
  double drawStart_ = 0;
  double firstFrameMs_ = -1;
  std::vector<double> recentFrames_;  // ms, for the overlay
  double lastFrameAt_ = -1;           // when the last frame began, ms
  std::string overlay_;
};

}  // namespace platform
