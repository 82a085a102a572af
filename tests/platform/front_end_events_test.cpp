// Window events as SDL delivers them, through the front end's event handling.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "platform/front_end.h"

#if defined(__SANITIZE_ADDRESS__)
// Mesa keeps allocations to the end of the process in driver libraries it has unloaded by
// then, so the leak checker cannot tell them from ours: it stays off in this program.
extern "C" int __lsan_is_turned_off() {
  return 1;
}
#endif

namespace {

void PushWindowEvent(Uint8 kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  SDL_PushEvent(&e);
}

TEST(FrontEndEvents, FocusLossAndMinimisingSendTheGameToThePauseAndEscReachesItsAction) {
  platform::FrontEndOptions o;
  o.offscreen = true;
  o.width = 90;
  o.height = 160;
  std::string why;
  std::unique_ptr<platform::FrontEnd> fe = platform::FrontEnd::Open(o, &why);
  if (!fe) GTEST_SKIP() << "no OpenGL context could be created: " << why;
  engine::World world;
  fe->Attach(world);
  int backgrounded = 0, escapes = 0;
  fe->onBackground = [&] { ++backgrounded; };
  fe->OnKey(engine::Key::Escape, [&] { ++escapes; });

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  EXPECT_TRUE(fe->PumpEvents());
  EXPECT_EQ(backgrounded, 0);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(fe->PumpEvents());
  EXPECT_EQ(backgrounded, 2);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  key.key.repeat = 1;  // a held key repeats; the popup must not flicker with it
  SDL_PushEvent(&key);
  EXPECT_TRUE(fe->PumpEvents());
  EXPECT_EQ(escapes, 1);
  fe->Detach();
}

}  // namespace
