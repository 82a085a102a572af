// Finger events through the front end's pointer routing (SDL's offscreen driver): the first
// finger is the pointer, others are nobody's while it is down.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/front_end.h"

#if defined(__SANITIZE_ADDRESS__)
// As in render_test.cpp: Mesa's own end-of-process allocations are not ours to report.
extern "C" int __lsan_is_turned_off() {
  return 1;
}
#endif

namespace {

using Kind = platform::PointerEvent::Kind;

void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(Touch, OneFingerPlaysAndASecondIsIgnoredUntilTheFirstLifts) {
  engine::World world;
  platform::FrontEndOptions o;
  o.offscreen = true;
  o.width = 100;
  o.height = 200;
  o.sound = false;
  std::string why;
  std::unique_ptr<platform::FrontEnd> fe = platform::FrontEnd::Open(o, &why);
  if (!fe) GTEST_SKIP() << "no OpenGL context could be created: " << why;
  std::vector<platform::PointerEvent> seen;
  fe->onPointer = [&](const platform::PointerEvent& e) { seen.push_back(e); };

  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);  // a second finger joins
  Finger(SDL_FINGERMOTION, 8, 0.2f, 0.1f);
  Finger(SDL_FINGERUP, 8, 0.2f, 0.1f);
  Finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f);
  Finger(SDL_FINGERUP, 7, 0.6f, 0.5f);
  Finger(SDL_FINGERDOWN, 8, 0.3f, 0.75f);  // alone now, it plays
  fe->PumpEvents();

  const struct {
    Kind kind;
    float x, y;  // view pixels from the bottom left
  } want[] = {
      {Kind::Down, 50, 150}, {Kind::Move, 60, 100}, {Kind::Up, 60, 100}, {Kind::Down, 30, 50}};
  ASSERT_EQ(seen.size(), std::size(want));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].kind, want[i].kind);
    EXPECT_EQ(seen[i].pointerId, 1);
    EXPECT_NEAR(seen[i].position.x, want[i].x, 0.5f);
    EXPECT_NEAR(seen[i].position.y, want[i].y, 0.5f);
  }
}

}  // namespace
