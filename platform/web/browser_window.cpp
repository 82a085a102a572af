// The front end's frame loop in the browser: the page calls it once per animation frame.
#include "platform/web/browser_window.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/front_end.h"

namespace platform {

void BrowserCanvasSize(int* width, int* height) {
  double w = 0, h = 0;
  if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return;
  if (w >= 1 && h >= 1) {
    *width = static_cast<int>(std::floor(w));
    *height = static_cast<int>(std::floor(h));
  }
}

namespace {

struct BrowserLoop {
  FrontEnd* frontEnd = nullptr;
  std::function<void()> afterFrame;
  double lastMs = -1;
};

void OneFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  const double now = emscripten_get_now();
  // A tab in the background gets no frames; coming back must not fling the ropes.
  const float dt = loop->lastMs < 0
                       ? 1.0f / 60.0f
                       : std::clamp(static_cast<float>((now - loop->lastMs) / 1000.0), 0.0f, 0.1f);
  loop->lastMs = now;
  loop->frontEnd->PumpEvents();
  loop->frontEnd->Frame(dt);
  if (loop->afterFrame) loop->afterFrame();
}

}  // namespace

void FrontEnd::RunInBrowser(std::function<void()> afterFrame) {
  // As in a desktop window, a frame that would look like the last is not drawn (a phone's
  // battery): the canvas keeps showing what it has until it is drawn into again.
  skipUnchanged_ = true;
  mustDraw_ = true;
  // Lives as long as the page: the browser keeps calling it.
  auto* loop = new BrowserLoop{this, std::move(afterFrame)};
  emscripten_set_main_loop_arg(&OneFrame, loop, 0, /*simulate_infinite_loop=*/0);
}

}  // namespace platform
