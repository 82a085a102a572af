#pragma once
#include "engine/math/vec.h"
#include "engine/physics/rigidbody.h"

namespace engine {
class ClipPlayer;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace GGame {

class EngineExtension {
 public:
  // The draw size becomes (w, its current height).
  static void SetWidth(engine::SpriteRenderer* renderer, float w);
  // Pushes the body away from `position`, at full force there and none from distance 1 on;
  // upwardsModifier is added to the direction's y before normalising. `radius` is unused.
  // A body exactly at the centre gets no force (it has no direction to go).
  static void AddExplosionForce1(engine::Rigidbody2D* body, float force, engine::Vec2 position,
                                 float radius, float upwardsModifier = 0,
                                 engine::ForceMode2D mode = engine::ForceMode2D::Force);
  // Pushes the body away from `position` with force x (1 - distance / radius), plus an
  // uplift of force x (1 - upliftModifier / radius) when upliftModifier is not 0. Nothing
  // for a radius of 0 or less (there is no falloff to apply).
  static void AddExplosionForce(engine::Rigidbody2D* body, float force, engine::Vec3 position,
                                float radius, float upliftModifier = 0);

  static engine::Vec3 Multiply(engine::Vec3 a, engine::Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  // Turned counter-clockwise by `degrees`.
  static engine::Vec2 Rotate(engine::Vec2 v, float degrees);
  static engine::Vec2 XZ(engine::Vec3 v) { return {v.x, v.z}; }
  static engine::Vec3 UpdateXZ(engine::Vec3 v, float x, float z) { return {x, v.y, z}; }

  // Shows the default clip's frame at normalized time t and leaves the player stopped.
  static void MoveToNormalizedTime(engine::ClipPlayer* player, float t);
  // Restarts the player's default clip from its first frame.
  static void PlayFromStart(engine::ClipPlayer* player);

  // Play or stop the particle system on each direct child that has one (not on the
  // transform itself).
  static void PlayParticle(engine::Transform* transform);
  static void StopParticle(engine::Transform* transform);
  // Multiplies the local scale of every particle system's object in the subtree by s.
  static void ScaleParticle(engine::Transform* transform, float s);
};

}  // namespace GGame
