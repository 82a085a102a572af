/*
 * Brings several triggers to one destroy call: a timer, an animation's end, or the object being
 * disabled. The timer runs only once Init has been called, while the other two depend on their
 * flags.
 */
#include "framework/auto_desactive.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace GGame {

void AutoDesactive::Init() {
  StartRoutine(DestorySelf());
}

engine::Routine AutoDesactive::DestorySelf() {
  if (IgnoreTimeScale)
    co_await engine::WaitRealSeconds{Delay};
  else
    co_await engine::WaitSeconds{Delay};
  DestroySelfNow();
}

// The id is ignored, so the end of any animation reported here counts.
void AutoDesactive::OnAnimationPlayFinished(int) {
  if (DismissByAnimEvent) DestroySelfNow();
}

void AutoDesactive::OnAnimationPlayFinished2(const std::string&) {
  if (DismissByAnimEvent) DestroySelfNow();
}

void AutoDesactive::Desactive() {
  gameObject()->SetActive(false);
}

void AutoDesactive::OnDisable() {
  if (DismissWhenInvisible) DestroySelfNow();
}

void AutoDesactive::DestroySelfNow() {
  world().Destroy(gameObject());
}

}  // namespace GGame
