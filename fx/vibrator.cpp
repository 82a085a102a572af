#include "fx/vibrator.h"

#include "engine/platform/platform.h"
#include "game/game.h"
#include "game/user.h"

namespace {
void LightPulse() {
  if (!GGame::Game::User().VibratorEnable.Value()) return;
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
  (void)GGame::Game::User().VibratorEnable.Value();
}
void Vibrator::Vibrate() {
  if (GGame::Game::User().VibratorEnable.Value()) engine::Platform::Vibrate();
}
