#pragma once
#include <string>

#include "engine/core/device.h"

// What the game tells the page it runs in, and asks of it (app/web/windlass.html reads
// window.windlass).
namespace app::web {

// The engine's log lines on the browser's console, errors as console errors.
void LogToConsole();

// The device as the browser describes it: Android or iOS from the user agent (so the
// haptics plug-in path is taken on Android phones), else Desktop; the model names it.
void DescribeDevice(engine::Device& device);

// A line on the page itself, where the game would be (it cannot start in this browser).
void ShowOnPage(const std::string& text);

// After every frame: the frame count, the level the HUD shows and the banner's height in
// pixels (0 until it is up; the board is framed above it), for the page and its tests.
void PublishFrame(long frames, const std::string& levelShown, float bannerPixels);

// The figures of a timed run (windlass.html?bench=LEVEL), as window.windlass.bench.
struct BenchFigures {
  int frames = 0;
  int width = 0, height = 0;  // the canvas, in device pixels
  double medianMs = 0, meanMs = 0, medianUpdateMs = 0, medianDrawMs = 0;
  double medianIntervalMs = 0;  // from one frame's end to the next's: what the page runs at
};
void PublishBench(const BenchFigures& figures);

// The page's debug link downloads the analytics events kept under this item name.
constexpr const char* kAnalyticsItem = "windlass/analytics";

}  // namespace app::web
