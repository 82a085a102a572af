/*
 * Connects the game to its page through small JavaScript functions, each called by a C++ wrapper
 * that converts the arguments. Log lines go to the console, the user agent fills in the device,
 * and frame and bench figures are stored on window.windlass. Either publisher creates that object
 * if it is not there yet, so they can run in any order.
 */
#include "app/web/browser_page.h"

#include <emscripten.h>

#include <string_view>

#include "engine/log/log.h"

namespace {

// clang-format off
// JavaScript bodies: no quotes or backslashes outside strings (the C preprocessor reads them).
EM_JS(void, windlass_console, (int kind, const char* text, int size), {
  const line = UTF8ToString(text, size);
  if (kind === 3) console.error(line);
  else if (kind === 2) console.warn(line);
  else if (kind === 1) console.log(line);
  else console.debug(line);
});

// The numbers returned are the cases of DescribeDevice; 0, its default, means neither pattern
// matched.
EM_JS(int, windlass_device_os, (), {
  const ua = navigator.userAgent || "";
  if (/Android/.test(ua)) return 1;
  if (/iPhone|iPad|iPod/.test(ua)) return 2;
  return 0;
});

// textContent shows the message literally, markup included; a page without the element is left
// alone.
EM_JS(void, windlass_show_on_page, (const char* text), {
  const problem = document.getElementById("problem");
  if (!problem) return;
  problem.hidden = false;
  problem.textContent = UTF8ToString(text);
});

// firstFrameMs is set once, while the stored count is still missing or 0, so the test must come
// before the new count is stored.
EM_JS(void, windlass_publish_frame, (double frames, const char* level, double banner), {
  const w = window.windlass || (window.windlass = {});
  if (!w.frames && frames > 0) w.firstFrameMs = performance.now();
  w.frames = frames;
  w.levelShown = UTF8ToString(level);
  w.bannerPixels = banner;
});
EM_JS(void, windlass_publish_bench, (int frames, int width, int height, double median,
                                   double mean, double update, double draw, double interval), {
  const w = window.windlass || (window.windlass = {});
  w.bench = {frames: frames, width: width, height: height, medianMs: median, meanMs: mean,
             medianUpdateMs: update, medianDrawMs: draw, medianIntervalMs: interval};
});
// clang-format on

}  // namespace

namespace app::web {

void LogToConsole() {
  engine::Log::AddSink([](engine::LogLevel level, std::string_view text) {
    const std::string line =
        std::string("[") + engine::LogLevelName(level) + "] " + std::string(text);
    // These numbers must match the branches of windlass_console; levels other than these three go
    // to console.debug.
    const int kind = level == engine::LogLevel::Error     ? 3
                     : level == engine::LogLevel::Warning ? 2
                     : level == engine::LogLevel::Info    ? 1
                                                          : 0;
    // The length is passed along, and UTF8ToString copies the text before line goes out of scope.
    windlass_console(kind, line.data(), static_cast<int>(line.size()));
  });
}

void DescribeDevice(engine::Device& device) {
  switch (windlass_device_os()) {
    case 1:
      device.os = engine::OperatingSystem::Android;
      device.model = "Android browser";
      break;
    case 2:
      device.os = engine::OperatingSystem::IOS;
      device.model = "iOS browser";
      break;
    default:
      device.os = engine::OperatingSystem::Desktop;
      device.model = "Browser";
      break;
  }
}

void ShowOnPage(const std::string& text) {
  windlass_show_on_page(text.c_str());
}

// The count crosses as a double, JavaScript's own number type, exact up to 2^53.
void PublishFrame(long frames, const std::string& levelShown, float bannerPixels) {
  windlass_publish_frame(static_cast<double>(frames), levelShown.c_str(),
                         static_cast<double>(bannerPixels));
}

// Five doubles go by position, so a swapped pair would still compile and publish under the wrong
// names.
void PublishBench(const BenchFigures& f) {
  windlass_publish_bench(f.frames, f.width, f.height, f.medianMs, f.meanMs, f.medianUpdateMs,
                         f.medianDrawMs, f.medianIntervalMs);
}

}  // namespace app::web
