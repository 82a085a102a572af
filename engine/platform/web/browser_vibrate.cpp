#include "engine/platform/web/browser_vibrate.h"

#include <emscripten.h>

namespace {

// clang-format off
// The page's API starts with a vibration, so the pattern gets a zero-length one in front.
EM_JS(void, windlass_vibrate, (const int32_t* ms, int count), {
  try {
    if (typeof navigator.vibrate !== "function") return;
    const pattern = [0];
    for (let i = 0; i < count; ++i) pattern.push(HEAP32[(ms >> 2) + i]);
    navigator.vibrate(pattern);
  } catch (e) {
  }
});
// clang-format on

}  // namespace

namespace engine {

void BrowserVibrate(const std::vector<int64_t>& pattern) {
  std::vector<int32_t> ms;
  for (int64_t v : pattern) ms.push_back(static_cast<int32_t>(v < 0 ? 0 : v > 10000 ? 10000 : v));
  windlass_vibrate(ms.data(), static_cast<int>(ms.size()));
}

}  // namespace engine
