#include "ui/screens/paused_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

void PausedScreen::Start() {
  world().time().timeScale = 0;
}

void PausedScreen::OnPointerClick(const engine::PointerEventData&) {
  world().Destroy(gameObject());
}

void PausedScreen::OnDestroy() {
  UISingletonScreen<PausedScreen>::OnDestroy();
  world().time().timeScale = 1;
}
