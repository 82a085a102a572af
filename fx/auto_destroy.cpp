/*
 * Reads `delay` once at Start, then a routine waits and destroys the object.
 */
#include "fx/auto_destroy.h"

#include "engine/core/world.h"

void AutoDestroy::Start() {
  StartRoutine(DestroyLater(delay));
}

engine::Routine AutoDestroy::DestroyLater(float seconds) {
  co_await engine::WaitSeconds{seconds};
  world().Destroy(gameObject());
}
