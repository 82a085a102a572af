/*
 * Keeps the stored sound setting, the master volume and the icon in step. UpdateSoundButton
 * derives volume and icon from the setting; ToggleSound chooses the new setting from the volume.
 */
#include "ui/widgets/sound_button.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/game.h"
#include "game/user.h"

void SoundButton::UpdateSoundButton() {
  const bool on = GGame::Game::User().SoundEnable.Value();
  engine::Audio::SetMasterVolume(on ? 1.0f : 0.0f);
  if (engine::Image* i = img) i->sprite = on ? onSprite : offSprite;
}

void SoundButton::ToggleSound() {
  const float volume = engine::Audio::MasterVolume();
  if (volume == 0.0f) {
    engine::Audio::SetMasterVolume(1);
    GGame::Game::User().SoundEnable.SetValue(true);
  } else if (volume == 1.0f) {
    engine::Audio::SetMasterVolume(0);
    GGame::Game::User().SoundEnable.SetValue(false);
  }
  // At a volume of 0.5 neither branch runs, and this call sets 1 or 0 from the unchanged setting.
  UpdateSoundButton();
}

void SoundButton::Start() {
  UpdateSoundButton();
  if (engine::Button* b = GetComponent<engine::Button>())
    b->onClick.AddListener([this] { ToggleSound(); });
}
