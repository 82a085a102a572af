/*
 * Flips the stored vibration setting on a click and picks the icon from it.
 */
#include "ui/widgets/vibrator_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/game.h"
#include "game/user.h"

void VibratorButton::UpdateVibratorButton() {
  const bool on = GGame::Game::User().VibratorEnable.Value();
  if (engine::Image* i = img) i->sprite = on ? onSprite : offSprite;
}

void VibratorButton::ToggleVibrator() {
  GGame::BoolAttrValue& setting = GGame::Game::User().VibratorEnable;
  setting.SetValue(!setting.Value());
  // Has to follow SetValue, because the icon is chosen by reading the setting back.
  UpdateVibratorButton();
}

void VibratorButton::Start() {
  UpdateVibratorButton();
  if (engine::Button* b = GetComponent<engine::Button>())
    b->onClick.AddListener([this] { ToggleVibrator(); });
}
