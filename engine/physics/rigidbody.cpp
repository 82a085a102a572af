/*
 * Moves point-mass bodies once per frame. Bodies register with a per-world stepper while enabled,
 * and AddForce either changes velocity at once or stores a contribution that the next Integrate
 * uses and clears. Velocity is updated before position, so a step already moves with the new
 * velocity.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Steps every registered body once per frame, after the Update hooks.
class BodyStepper final : public Service {
 public:
  std::vector<Rigidbody2D*> bodies2d;
  std::vector<Rigidbody*> bodies3d;
  World* world = nullptr;

  void OnPhase(FramePhase p) override {
    if (p != FramePhase::Update || !world) return;
    float dt = world->time().deltaTime;
    // A frame with no elapsed time skips the step, and stored forces wait for the next one that
    // runs.
    if (dt <= 0) return;
    for (size_t i = 0; i < bodies2d.size(); ++i) bodies2d[i]->Integrate(dt);
    for (size_t i = 0; i < bodies3d.size(); ++i) bodies3d[i]->Integrate(dt);
  }
};

template <class T>
void Erase(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Zero or negative mass gives 0, so forces and impulses have no effect on such a body, though
// gravity still does.
float InvMass(float mass) {
  return mass > 0 ? 1 / mass : 0;
}

}  // namespace

Vec2 Rigidbody2D::position() const {
  return transform()->position().xy();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (mode == ForceMode2D::Impulse)
    velocity += force * InvMass(mass);
  else
    force_ += force;
}

// From rest with mass 2, force 4, no gravity and dt 0.5, velocity becomes 1 and the body moves
// 0.5. World z is kept.
void Rigidbody2D::Integrate(float dt) {
  velocity += (force_ * InvMass(mass) + kGravity2D * gravityScale) * dt;
  force_ = {};
  Vec3 p = transform()->position();
  transform()->SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
}

void Rigidbody2D::OnEnable() {
  if (registered_) return;
  registered_ = true;
  auto& s = world().Get<BodyStepper>();
  // The stepper does nothing until a body has supplied its world.
  s.world = &world();
  s.bodies2d.push_back(this);
}

void Rigidbody2D::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  if (auto* s = world().Find<BodyStepper>()) Erase(s->bodies2d, this);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      // Mass is applied here, at call time, while the 2D body divides by its mass during the step;
      // changing mass between the two affects only the 2D result.
      acceleration_ += force * InvMass(mass);
      break;
    case ForceMode::Acceleration:
      acceleration_ += force;
      break;
    case ForceMode::Impulse:
      velocity += force * InvMass(mass);
      break;
    case ForceMode::VelocityChange:
      velocity += force;
      break;
  }
}

void Rigidbody::Integrate(float dt) {
  velocity += (acceleration_ + (useGravity ? kGravity3D : Vec3{})) * dt;
  // Cleared so that a push lasts one step; a steady force must be added again each frame.
  acceleration_ = {};
  transform()->SetPosition(transform()->position() + velocity * dt);
}

void Rigidbody::OnEnable() {
  if (registered_) return;
  registered_ = true;
  auto& s = world().Get<BodyStepper>();
  s.world = &world();
  s.bodies3d.push_back(this);
}

void Rigidbody::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  if (auto* s = world().Find<BodyStepper>()) Erase(s->bodies3d, this);
}

}  // namespace engine
