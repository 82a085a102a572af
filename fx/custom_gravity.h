#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"

// Replaces a body's built-in gravity by a scaled one along the world up axis, the same
// acceleration whatever the body's mass.
class CustomGravity : public engine::Component {
 public:
  engine::Ptr<engine::Rigidbody> Rigidbody;
  float gravityScale = 1;
  float globalGravity = -9.81f;

 protected:
  void Start() override;
  // Bodies step at the end of the frame's Update phase, after this.
  void Update() override;
};
