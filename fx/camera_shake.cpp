/*
 * Runs the shake as one routine that turns the camera a little each frame. The public calls only
 * set the amount and duration fields, which the routine reads every frame, so a call during a
 * shake feeds the running one. Start must come before ShakeIt, because it saves the defaults that
 * ShakeIt uses.
 */
#include "fx/camera_shake.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/quat.h"
#include "engine/platform/random.h"
#include "engine/tween/sequence.h"
#include "engine/tween/shortcuts.h"

void CameraShake::Start() {
  if (debugMode) ShakeCamera();
  defaultShake = shakeAmount;
  defaultDuration = shakeDuration;
  cameraXRot = transform()->eulerAngles().x;
}

void CameraShake::ShakeIt() {
  // Cleared first because ShakeCamera adds to what is left; repeated calls therefore restart the
  // shake and do not pile up.
  shakeAmount = 0;
  shakeDuration = 0;
  ShakeCamera(defaultShake, defaultDuration);
}

void CameraShake::ShakeCamera(float amount, float duration) {
  shakeAmount += amount;
  shakeDuration += duration;
  ShakeCamera();
}

void CameraShake::ShakeCamera() {
  startAmount = shakeAmount;
  startDuration = shakeDuration;
  // A running routine picks up the new start values by itself, but the flash is not replayed.
  if (!isRunning) StartRoutine(Shake());
}

engine::Routine CameraShake::Shake() {
  isRunning = true;
  if (engine::SpriteRenderer* f = Flash) {
    f->gameObject()->SetActive(true);
    f->color = engine::Color{1, 1, 1, 1};
    engine::Ptr<engine::SpriteRenderer> flash = f;
    // A fade left over from an earlier, shorter shake must not hide this flash.
    flashSeq_.Kill();
    flashSeq_ = engine::Sequence::Create();
    flashSeq_.Append(engine::DoColor(f, engine::Color{1, 1, 1, 0.5f}, 0.6f))
        .AppendCallback([flash] {
          if (flash) flash->gameObject()->SetActive(false);
        });
  }
  while (shakeDuration > 0.01f) {
    const float dt = world().time().deltaTime;
    const engine::Vec3 r = engine::Random::insideUnitSphere() * shakeAmount;
    // Amplitude follows the share of duration left. From 1.5 and 0.5 with dt 0.02, duration drops
    // by 11% to 0.445, so the next frame's share is 0.89 and its amount 1.335.
    shakePercentage = shakeDuration / startDuration;
    shakeAmount = startAmount * shakePercentage;
    // The decay is exponential, not a countdown in seconds: 0.5 takes about 0.7 s to reach the
    // 0.01 cut-off.
    shakeDuration += (0 - shakeDuration) * std::clamp(dt * 5.5f, 0.0f, 1.0f);
    const engine::Quat target = engine::Quat::Euler(cameraXRot, r.y, 0);
    if (smooth) {
      const engine::Quat from = transform()->localRotation();
      const float t = std::clamp(dt * smoothAmount, 0.0f, 1.0f);
      const engine::Quat mixed{from.x + (target.x - from.x) * t, from.y + (target.y - from.y) * t,
                               from.z + (target.z - from.z) * t, from.w + (target.w - from.w) * t};
      // Mixing component by component shortens the quaternion, so it is brought back to unit
      // length.
      transform()->SetLocalRotation(mixed.Normalized());
    } else {
      transform()->SetLocalRotation(target);
    }
    co_await engine::WaitFrame{};
  }
  if (engine::SpriteRenderer* f = Flash) f->gameObject()->SetActive(false);
  isRunning = false;
}
