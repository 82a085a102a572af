/*
 * Resolves a component's object and world, pairs OnEnable with OnDisable as the enabled flag
 * changes, and hands routines to the world with this component as their owner.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

int detail::NewKindBit() {
  static int next = 0;
  return next++;
}

Component::~Component() = default;

Transform* Component::transform() const {
  return object_->transform();
}
World& Component::world() const {
  return object_->world();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroying_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GameObject::TouchHierarchy();
  // The new flag is kept even when no hook can run yet; GameObject reads it at activation and
  // calls OnEnable then.
  if (!object_ || !awoken_ || !object_->activeInHierarchy()) return;
  if (enabled && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  return world().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  world().StopRoutine(id);
}
void Component::StopAllRoutines() {
  world().StopRoutinesOf(this);
}

namespace {
// Both parameters are taken by value so the coroutine frame owns them while suspended; a reference
// could dangle once Invoke returns.
Routine DelayedCall(std::function<void()> fn, float seconds) {
  co_await WaitSeconds{seconds};
  fn();
}
}  // namespace

RoutineId Component::Invoke(std::function<void()> fn, float seconds) {
  return StartRoutine(DelayedCall(std::move(fn), seconds));
}

}  // namespace engine
