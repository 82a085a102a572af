#pragma once
#include <memory>

#include "fx/plugin_bridge.h"

namespace app::web {

// The haptics plug-in as a phone's browser can offer it: its "SetVibrator" pattern goes to
// the page's vibration API. Only the haptics class is there.
std::shared_ptr<PluginBridge> BrowserHapticsBridge();

}  // namespace app::web
