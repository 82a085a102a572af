/*
 * Answers the game's haptics plug-in calls in a browser through a chain of three objects: the
 * bridge opens the class, its GetInstance makes a vibrator, and SetVibrator passes the pattern to
 * BrowserVibrate. Unknown class or static method names give null; other instance methods do
 * nothing.
 */
#include "app/web/browser_haptics.h"

#include <string>

#include "engine/platform/web/browser_vibrate.h"
#include "fx/vibrator_android.h"

namespace app::web {
namespace {

struct Vibrator final : PluginObject {
  void Call(const std::string& method, const std::vector<int64_t>& longs, int32_t) override {
    // The trailing integer argument is ignored; only the pattern is passed on.
    if (method == "SetVibrator") engine::BrowserVibrate(longs);
  }
};

struct HapticsClass final : PluginClass {
  std::unique_ptr<PluginObject> CallStatic(const std::string& method, const std::string&) override {
    if (method != "GetInstance") return nullptr;
    return std::make_unique<Vibrator>();
  }
};

struct Bridge final : PluginBridge {
  std::unique_ptr<PluginClass> Open(const std::string& className) override {
    if (className != VibratorAndroid::kPluginClass) return nullptr;
    return std::make_unique<HapticsClass>();
  }
};

}  // namespace

std::shared_ptr<PluginBridge> BrowserHapticsBridge() {
  return std::make_shared<Bridge>();
}

}  // namespace app::web
