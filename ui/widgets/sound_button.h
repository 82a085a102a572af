#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/gfx/sprite.h"

namespace engine {
class Image;
}

// The sound toggle: shows and flips the player's sound setting, which drives the master
// volume. Sits on an object with a button.
class SoundButton : public engine::Component {
 public:
  engine::Ptr<engine::Image> img;
  engine::SpriteRef onSprite;
  engine::SpriteRef offSprite;

  void UpdateSoundButton();
  // Only a volume of exactly 0 or 1 flips; anything between was set elsewhere.
  void ToggleSound();

 protected:
  void Start() override;
  void OnEnable() override { UpdateSoundButton(); }
};
