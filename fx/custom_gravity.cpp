#include "fx/custom_gravity.h"

void CustomGravity::Start() {
  if (engine::Rigidbody* body = Rigidbody) body->useGravity = false;
}

void CustomGravity::Update() {
  if (engine::Rigidbody* body = Rigidbody)
    body->AddForce({0, globalGravity * gravityScale, 0}, engine::ForceMode::Acceleration);
}
