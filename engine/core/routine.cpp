/*
 * Turns each co_await inside a routine into a wait stored in its promise, which the world's
 * routine passes later test against the clock to decide when to resume.
 */
#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

namespace {
void Begin(detail::WaitState& st, detail::Wait w, double until = 0) {
  const Time& t = World::Current().time();
  st.wait = std::move(w);
  st.frame = t.frameCount;
  st.until = until;
}
}  // namespace

using P = Routine::promise_type;

std::suspend_always P::await_transform(WaitFrame w) {
  Begin(state, w);
  return {};
}
std::suspend_always P::await_transform(WaitSeconds w) {
  // At game time 2.0, a wait of 0.5 stores 2.5; the first routine pass at or past 2.5 resumes it.
  Begin(state, w, World::Current().time().time + w.seconds);
  return {};
}
std::suspend_always P::await_transform(WaitRealSeconds w) {
  Begin(state, w, World::Current().time().unscaledTime + w.seconds);
  return {};
}
std::suspend_always P::await_transform(WaitEndOfFrame w) {
  Begin(state, w);
  return {};
}
std::suspend_always P::await_transform(WaitUntil w) {
  Begin(state, std::move(w));
  return {};
}

P::ChildAwaiter P::await_transform(Routine child) {
  // The child runs under the same owner; its first step runs now.
  World& world = World::Current();
  RoutineId id = world.StartAwaitedRoutine(owner, std::move(child));
  std::shared_ptr<bool> done = world.RoutineDoneFlag(id);
  // A child that was refused (null flag) or ended in its first step leaves no wait, and
  // ChildAwaiter lets the caller run straight on.
  if (done && !*done) Begin(state, detail::WaitChild{done});
  return ChildAwaiter{done};
}

}  // namespace engine
