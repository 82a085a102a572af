#include "fx/vibrator.h"

#include "engine/platform/platform.h"
#include "game/game.h"
#include "game/user.h"

void VibratorAndroid::ShowLightShake() {
  if (m_isVibratoring) PlayLightShake();
}

void VibratorAndroid::PlayLightShake() {
  m_isVibratoring = false;
  ++pulses_;
  Invoke([this] { InvokeTime(); }, vibratorTimeDelay);
}

namespace {
void LightPulse() {
  if (!GGame::Game::User().VibratorEnable.Value()) return;
  if (VibratorAndroid* v = VibratorAndroid::Instance; v && v->m_isVibratoring) v->PlayLightShake();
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
