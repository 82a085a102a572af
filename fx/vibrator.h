#pragma once
#include "fx/vibrator_android.h"

// The game's vibration calls. They honour the player's vibration setting (User().VibratorEnable,
// read through fx_seam) and hand light pulses to VibratorAndroid::Instance.
class Vibrator {
 public:
  static void VibratorLight();
  static void VibratorMedium();
  static void ImpactLight();
  // Reads the setting only: there is no heavy pulse.
  static void VibratorHeavy();
  static void VibrateDefault() {}
  // The platform's default vibration.
  static void Vibrate();
};
