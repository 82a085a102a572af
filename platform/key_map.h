#pragma once
#include <SDL2/SDL_keycode.h>

#include "engine/input/input.h"

namespace platform {

// The game's key for an SDL key (letters, digits, arrows, F1-F12 and a few editing keys);
// Unknown for the rest.
engine::Key MapKey(SDL_Keycode key);

}  // namespace platform
