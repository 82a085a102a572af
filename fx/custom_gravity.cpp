#include "fx/custom_gravity.h"

#include "engine/core/world.h"

void CustomGravity::Start() {
  if (engine::Rigidbody* body = Rigidbody) body->useGravity = false;
}

void CustomGravity::Update() {
  // Bodies skip a step of no time (the game paused), which would leave the pull piling up.
  if (world().time().deltaTime <= 0) return;
  if (engine::Rigidbody* body = Rigidbody)
    body->AddForce({0, globalGravity * gravityScale, 0}, engine::ForceMode::Acceleration);
}
