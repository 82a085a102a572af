/*
 * Checks the translation of SDL key codes into engine keys, including codes that have no engine
 * key.
 */
#include "platform/key_map.h"

#include <gtest/gtest.h>

namespace {

using engine::Key;

// Ranges are sampled at both ends. Keypad Enter shares `Return`, and F13, just past the last
// function key, gives `Unknown`.
TEST(MapKey, CoversTheRangesAndNamedKeys) {
  struct Case {
    SDL_Keycode sdl;
    Key want;
  } cases[] = {
      {SDLK_a, Key::A},
      {SDLK_m, Key::M},
      {SDLK_z, Key::Z},
      {SDLK_0, Key::Num0},
      {SDLK_9, Key::Num9},
      {SDLK_F1, Key::F1},
      {SDLK_F9, Key::F9},
      {SDLK_F12, Key::F12},
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_RETURN, Key::Return},
      {SDLK_KP_ENTER, Key::Return},
      {SDLK_SPACE, Key::Space},
      {SDLK_LEFT, Key::Left},
      {SDLK_DOWN, Key::Down},
      {SDLK_F13, Key::Unknown},
      {SDLK_LSHIFT, Key::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MapKey(c.sdl), c.want) << c.sdl;
}

}  // namespace
