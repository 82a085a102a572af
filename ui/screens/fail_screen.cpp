#include "ui/screens/fail_screen.h"

#include "engine/core/game_object.h"

void FailScreen::Show(bool canRevive) {
  canRevive_ = canRevive;
  if (engine::GameObject* b = BtnRestart) b->SetActive(!canRevive);
  if (engine::GameObject* b = BtnRevive) b->SetActive(canRevive);
}
