#pragma once
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace engine {

enum class ForceMode2D { Force, Impulse };
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Point masses moved by the physics service at the end of each frame's Update phase, with
// the game frame time: velocity gains the frame's forces and gravity, then the transform
// moves by velocity x deltaTime. They do not collide with anything.
class Rigidbody2D : public Component {
 public:
  Vec2 velocity{};
  float mass = 1;
  float gravityScale = 1;  // 0: no gravity

  Vec2 position() const;  // the transform's world (x, y)
  // Force: applied over the next step (divided by mass); Impulse: velocity changes now.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void Integrate(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

 private:
  Vec2 force_{};
  bool registered_ = false;
};

class Rigidbody : public Component {
 public:
  Vec3 velocity{};
  float mass = 1;
  bool useGravity = true;

  // Force (over the next step, / mass), Acceleration (over the next step), Impulse (now,
  // / mass), VelocityChange (now).
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void Integrate(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

 private:
  Vec3 acceleration_{};
  bool registered_ = false;
};

inline constexpr Vec2 kGravity2D{0, -9.81f};
inline constexpr Vec3 kGravity3D{0, -9.81f, 0};

}  // namespace engine
