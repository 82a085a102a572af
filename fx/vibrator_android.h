#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "fx/plugin_bridge.h"

// Drives the device vibrator through the haptics plug-in and spaces pulses at least
// vibratorTimeDelay apart (game time). Without the plug-in (the desktop) the pulse is
// skipped but the spacing still applies, so the game behaves the same everywhere.
class VibratorAndroid : public engine::Component {
 public:
  static inline engine::Ptr<VibratorAndroid> Instance;

  bool m_isVibratoring = true;  // ready for a new pulse
  float vibratorTimeDelay = 0.15f;
  std::array<int64_t, 2> lightShake{15, 25};
  std::array<int64_t, 2> normalShake{0, 65};

  // Pulses unless inside the spacing interval; ignores the player's setting.
  void ShowLightShake();
  void PlayLightShake();
  void InvokeTime() { m_isVibratoring = true; }

  // Pulses requested through PlayLightShake since creation (on every platform).
  int pulseCount() const { return pulses_; }

  // The plug-in bridge used on Android; null (the default) means no plug-in.
  static void SetPluginBridge(std::shared_ptr<PluginBridge> bridge);
  static PluginBridge* pluginBridge();

  static constexpr const char* kPluginClass = "com.kp.game.mylibrary.Test2Unity";

 protected:
  void Awake() override { Instance = this; }

 private:
  void PulseThroughPlugin();
  int pulses_ = 0;
};
