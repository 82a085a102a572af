/*
 * Gates vibration on the player's setting; the light, medium and impact calls all end in the same
 * light pulse.
 */
#include "fx/vibrator.h"

#include "engine/platform/platform.h"
#include "fx/game_seam.h"

namespace {
void LightPulse() {
  if (!fx_seam::VibratorEnable()) return;
  // PlayLightShake does not test the ready flag itself, so the spacing between pulses depends on
  // this check.
  VibratorAndroid* v = VibratorAndroid::Instance;
  if (v && v->m_isVibratoring) v->PlayLightShake();
}
}  // namespace

void Vibrator::VibratorLight() {
  LightPulse();
}
void Vibrator::VibratorMedium() {
  LightPulse();
}
void Vibrator::ImpactLight() {
  LightPulse();
}
void Vibrator::VibratorHeavy() {
  (void)fx_seam::VibratorEnable();
}
void Vibrator::Vibrate() {
  if (fx_seam::VibratorEnable()) engine::Platform::Vibrate();
}
