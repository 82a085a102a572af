/*
 * Sends light pulses through the plug-in bridge and spaces them. PlayLightShake clears the ready
 * flag, and a delayed InvokeTime sets it again.
 */
#include "fx/vibrator_android.h"

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {
// The function-local static is built on first use, so the bridge can be set even during static
// initialisation.
std::shared_ptr<PluginBridge>& Bridge() {
  static std::shared_ptr<PluginBridge> bridge;
  return bridge;
}
}  // namespace

void VibratorAndroid::SetPluginBridge(std::shared_ptr<PluginBridge> bridge) {
  Bridge() = std::move(bridge);
}

PluginBridge* VibratorAndroid::pluginBridge() {
  return Bridge().get();
}

void VibratorAndroid::ShowLightShake() {
  if (m_isVibratoring) PlayLightShake();
}

void VibratorAndroid::PlayLightShake() {
  m_isVibratoring = false;
  ++pulses_;
  if (world().device().os == engine::OperatingSystem::Android) PulseThroughPlugin();
  Invoke([this] { InvokeTime(); }, vibratorTimeDelay);
}

// Looked up afresh on every pulse: the plug-in keeps no state for us.
void VibratorAndroid::PulseThroughPlugin() {
  // A missing bridge, class or object drops the pulse quietly; the caller has already counted it
  // and still starts the delay.
  PluginBridge* bridge = pluginBridge();
  if (!bridge) return;
  std::unique_ptr<PluginClass> cls = bridge->Open(kPluginClass);
  if (!cls) return;
  const std::vector<int64_t> pattern{15, 30};
  std::unique_ptr<PluginObject> obj = cls->CallStatic("GetInstance", gameObject()->name());
  if (obj) obj->Call("SetVibrator", pattern, -1);
}
