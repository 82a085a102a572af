#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Hands a vibration to the page's vibration API where the browser has one (phones' Chrome
// and Firefox; not Safari). `pattern` alternates pause and vibration in milliseconds, as a
// phone's native vibrator takes it, starting with a pause.
void BrowserVibrate(const std::vector<int64_t>& pattern);

}  // namespace engine
