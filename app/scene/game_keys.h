#pragma once
#include <string_view>

#include "engine/input/input.h"

namespace app {

// The keys the game itself answers in its window (F11 and F12 belong to the front end).
// The window, the simulator's "key" and "background" steps and a recording all go through
// here, so a recorded session replays what the window did.

// Esc toggles the pause popup (it closes as a click on it would, else opens on a board in
// play); F9 loses the board in play at once. False for a key the game does not answer.
bool HandleGameKey(engine::Key key);
// Focus lost or the window minimised: a board in play is paused, as the pause button does.
void PauseForBackground();

// "Escape" and "F9", the names scripts use; empty for a key the game does not answer.
inline const char* GameKeyName(engine::Key key) {
  switch (key) {
    case engine::Key::Escape:
      return "Escape";
    case engine::Key::F9:
      return "F9";
    default:
      return "";
  }
}
// Unknown for any name but those.
inline engine::Key GameKeyByName(std::string_view name) {
  for (engine::Key k : {engine::Key::Escape, engine::Key::F9})
    if (name == GameKeyName(k)) return k;
  return engine::Key::Unknown;
}

}  // namespace app
