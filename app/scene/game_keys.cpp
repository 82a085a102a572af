/*
 * Maps keys and loss of focus to calls on the game and UI singletons, testing each for null before
 * use.
 */
#include "app/scene/game_keys.h"

#include "game/game_play.h"
#include "ui/screens/paused_screen.h"
#include "ui/ui_manager.h"

namespace app {
namespace {

bool Playing() {
  const GamePlay* g = GamePlay::Instance;
  return g && g->GameState == GameState::Gaming;
}

}  // namespace

void PauseForBackground() {
  if (Playing() && UIManager::Instance) UIManager::Instance->ShowPausedScreen();
}

bool HandleGameKey(engine::Key key) {
  switch (key) {
    case engine::Key::Escape:
      if (PausedScreen* paused = PausedScreen::Instance)
        paused->OnPointerClick({});
      else
        PauseForBackground();
      // Consumed even when nothing was paused, so the caller sees Escape as answered in every
      // state.
      return true;
    case engine::Key::F9:
      // To reach the fail screen without playing into it.
      if (Playing()) GamePlay::Instance->GameFail(false);
      return true;
    default:
      return false;
  }
}

}  // namespace app
