#include "ui/screens/main_screen.h"

#include "game/game_play.h"

void MainScreen::OnPointerDown(const engine::PointerEventData&) {
  if (GamePlay* g = GamePlay::Instance) g->Play();
}
