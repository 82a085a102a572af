#pragma once
#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"

// Drives the device vibrator and spaces pulses at least vibratorTimeDelay apart. Desktop
// builds have no haptics plug-in: the pulse is skipped but the spacing still applies.
class VibratorAndroid : public engine::Component {
 public:
  static inline engine::Ptr<VibratorAndroid> Instance;

  bool m_isVibratoring = true;  // ready for a new pulse
  float vibratorTimeDelay = 0.15f;
  std::array<int64_t, 2> lightShake{15, 25};
  std::array<int64_t, 2> normalShake{0, 65};

  void ShowLightShake();
  void PlayLightShake();
  void InvokeTime() { m_isVibratoring = true; }
  // Pulses given since creation (the plug-in's calls on a phone).
  int pulseCount() const { return pulses_; }

 protected:
  void Awake() override { Instance = this; }

 private:
  int pulses_ = 0;
};

// The game's vibration calls; they honour the player's vibration setting.
class Vibrator {
 public:
  static void VibratorLight();
  static void VibratorMedium();
  static void ImpactLight();
  static void VibratorHeavy();
  static void VibrateDefault() {}
  static void Vibrate();
};
