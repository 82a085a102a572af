#include "ui/screens/guide_screen.h"

#include "game/game_play.h"

void GuideScreen::OnPointerDown(const engine::PointerEventData& e) {
  GamePlay::Instance->OnPointerDown(e);
}

void GuideScreen::OnPointerUp(const engine::PointerEventData& e) {
  GamePlay::Instance->OnPointerUp(e);
}

void GuideScreen::OnDestroy() {
  UISingletonScreen<GuideScreen>::OnDestroy();
  IsDestroyed = true;
}
