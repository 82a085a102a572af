#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/gfx/sprite.h"

namespace engine {
class Image;
}

// The vibration toggle: shows and flips the player's vibration setting, which gates every
// haptic pulse. Sits on an object with a button.
class VibratorButton : public engine::Component {
 public:
  engine::Ptr<engine::Image> img;
  engine::SpriteRef onSprite;
  engine::SpriteRef offSprite;

  void UpdateVibratorButton();
  void ToggleVibrator();

 protected:
  void Start() override;
  void OnEnable() override { UpdateVibratorButton(); }
};
