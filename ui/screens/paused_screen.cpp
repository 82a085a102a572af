#include "ui/screens/paused_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/game_play.h"

// At once, not at Start: a drag step delivered before the next frame must find no rope.
void PausedScreen::Awake() {
  UISingletonScreen<PausedScreen>::Awake();
  if (GamePlay* play = GamePlay::Instance) play->LetGoInPlace();
}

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
