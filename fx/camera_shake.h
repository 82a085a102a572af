#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/sequence.h"

namespace engine {
class SpriteRenderer;
}

// Failure feedback on the game camera: a white flash over the view fading to half
// transparency over 0.6 s, and a random yaw shake whose amplitude decays with its
// remaining duration. The flash is hidden at the end of its fade or of the shake,
// whichever comes first; callers wait on the flash object's active flag.
class CameraShake : public engine::Component {
 public:
  engine::Ptr<engine::SpriteRenderer> Flash;
  bool debugMode = false;
  float shakeAmount = 1.5f;
  float shakeDuration = 0.5f;
  float shakePercentage = 0;
  float startAmount = 0;
  float startDuration = 0;
  bool isRunning = false;
  bool smooth = true;
  float smoothAmount = 5;
  float defaultShake = 0;
  float defaultDuration = 0;
  float cameraXRot = 0;

  // A fresh shake with the designer's amplitude and duration.
  void ShakeIt();
  void ShakeCamera(float amount, float duration);

 protected:
  void Start() override;

 private:
  void ShakeCamera();
  engine::Routine Shake();
  engine::Sequence flashSeq_;
};
