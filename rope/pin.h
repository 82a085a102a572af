#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class CircleCollider2D;
class Material;
class MeshRenderer;
class SpriteRenderer;
}  // namespace engine
class Rope3D;

enum class PinState { Normal = 0, Vaild = 1, Invaild = 2 };

// A post ropes wind around. Shows normal (no rope), lit (only its own hole's ropes) or
// invalid (a rope of another hole), and pulses a ring when a rope wraps it cleanly. Lit, it
// glows in its own colour and shows its halo.
class Pin : public engine::Component {
 public:
  enum class Look { Normal, Lit, Invalid };

  engine::Ptr<engine::MeshRenderer> Visual;
  engine::Ptr<engine::CircleCollider2D> Collider2D;  // on a child, layer "Wall"
  engine::Ptr<engine::SpriteRenderer> Circle;        // the pulse ring, normally off
  engine::Ptr<engine::SpriteRenderer> Glow;          // halo round the base, on while lit
  float CircleStartAplha = 0.5f;
  float CircleEndAplha = 0.2f;
  float CircleStartScale = 0.5f;
  float CircleEndScale = 1.2f;
  float CircleAnimDura = 0.2f;
  std::vector<engine::Ptr<Rope3D>> RolledRopes;
  PinState State = PinState::Normal;  // kept for scene data; nothing reads it

  // The circle ropes wind around: collider radius x the collider object's local x scale.
  float Radius() const;

  void Roll(Rope3D* rope, bool valid);
  void UnRoll(Rope3D* rope, bool valid);

  // What the pin shows now, for dumps and tests.
  Look look() const { return look_; }
  engine::Color PinColor() const { return m_pinColor; }
  engine::Color CurrentColor() const;  // of the body as it shows now
  const std::shared_ptr<engine::Material>& NormalMaterial() const { return m_normalMat; }
  const std::shared_ptr<engine::Material>& LightMaterial() const { return m_lightMat; }

 protected:
  void Start() override;

 private:
  void TakeMaterials();
  void SetLight(bool isLight);
  void SetColor(bool normal);
  void CheckState(bool& isNormal, bool& isVaild) const;
  void ApplyLook(bool isNormal, bool isVaild);
  void Pulse();
  engine::Color Glowing(engine::Color c) const;

  engine::Color m_pinColor;
  // How strongly the lit look glows: the emission template's glow against its own colour.
  // The glow takes the pin's colour, so a wound pin keeps its hue whatever its shade.
  float glowStrength_ = 0;
  std::shared_ptr<engine::Material> m_normalMat;
  bool materialsTaken_ = false;
  std::shared_ptr<engine::Material> m_lightMat;
  Look look_ = Look::Normal;
};
