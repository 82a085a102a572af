/*
 * Turns the list of ropes wound on a pin into what the pin shows. Rope3D calls Roll for each new
 * winding and UnRoll once its last winding here is gone; both change RolledRopes, then CheckState
 * judges the whole list and ApplyLook sets material, colour and halo from the verdict. The look is
 * drawn with materials the pin owns, so TakeMaterials has to run before either is used.
 */
#include "rope/pin.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/physics/collider2d.h"
#include "engine/resources/resources.h"
#include "engine/tween/shortcuts.h"
#include "rope/game_seam.h"
#include "rope/rope3d.h"
#include "rope/stage.h"

float Pin::Radius() const {
  // With radius 0 Rope3D::WindPhase starts no winding here, as no distance is below 0.
  if (!Collider2D) return 0;
  return Collider2D->radius() * Collider2D->transform()->localScale().x;
}

engine::Color Pin::CurrentColor() const {
  auto m = Visual ? Visual->sharedMaterial() : nullptr;
  return m ? m->color : m_pinColor;
}

void Pin::Start() {
  TakeMaterials();
}

// At Start, or earlier: a rope whose knob starts on this pin winds it in the rope's first
// update, which may come before this pin's Start. Without this the look set then replaced
// the visual's material, and Start found none (no colour, no emission material to load).
void Pin::TakeMaterials() {
  if (materialsTaken_) return;
  materialsTaken_ = true;
  auto shared = Visual ? Visual->sharedMaterial() : nullptr;
  if (!shared) shared = std::make_shared<engine::Material>();
  m_pinColor = shared->color;
  auto emission = engine::Resources::Load<engine::Material>("ColorEmission/" + shared->name);
  // Recolouring works on this copy, so other users of the shared material keep their colour.
  m_normalMat = shared->Copy();
  // The loaded material is only a template: the pin owns its copy.
  m_lightMat = emission ? emission->Copy() : m_normalMat;
  if (emission) {
    const engine::Color e = emission->emission, c = emission->color;
    const float cMax = std::max({c.r, c.g, c.b});
    // Brightest channel against brightest channel: emission 1.0 over colour 0.5 gives 2, so a pin
    // channel of 0.3 glows at 0.6. A black template gives 0 instead of dividing by zero.
    glowStrength_ = cMax > 0 ? std::max({e.r, e.g, e.b}) / cMax : 0;
    m_lightMat->emission = Glowing(m_pinColor);
  }
  if (Visual) Visual->SetSharedMaterial(m_normalMat);
  if (Glow) {
    Glow->color = m_pinColor.WithAlpha(Glow->color.a);
    Glow->gameObject()->SetActive(false);
  }
}

engine::Color Pin::Glowing(engine::Color c) const {
  return {c.r * glowStrength_, c.g * glowStrength_, c.b * glowStrength_, 1};
}

void Pin::CheckState(bool& isNormal, bool& isVaild) const {
  isNormal = RolledRopes.empty();
  // One rope that is gone, has no hole or belongs to another hole makes the pin invalid. An empty
  // list passes as valid too, which is why ApplyLook tests isNormal first.
  isVaild = std::all_of(RolledRopes.begin(), RolledRopes.end(), [this](const auto& r) {
    if (!r || !r->StartHole) return false;
    const auto& pins = r->StartHole->Pins;
    return std::find(pins.begin(), pins.end(), this) != pins.end();
  });
}

void Pin::SetLight(bool isLight) {
  if (Visual) Visual->SetSharedMaterial(isLight ? m_lightMat : m_normalMat);
  if (Glow && Glow->gameObject()->activeSelf() != isLight) Glow->gameObject()->SetActive(isLight);
}

void Pin::SetColor(bool normal) {
  engine::Color c = normal ? m_pinColor : rope_seam::CurrentInvalidColors().pin;
  if (m_lightMat) m_lightMat->color = c;
  if (m_normalMat) m_normalMat->color = c;
  // Without an emission template both pointers share one material, whose emission is left alone.
  if (m_lightMat && m_lightMat != m_normalMat) m_lightMat->emission = Glowing(c);
}

void Pin::ApplyLook(bool isNormal, bool isVaild) {
  TakeMaterials();
  if (isNormal) {
    SetColor(true);
    SetLight(false);
    look_ = Look::Normal;
  } else if (isVaild) {
    SetColor(true);
    SetLight(true);
    look_ = Look::Lit;
  } else {
    SetColor(false);
    SetLight(false);
    look_ = Look::Invalid;
  }
}

void Pin::Roll(Rope3D* rope, bool /*valid*/) {
  // A rope can wind the same pin more than once but is listed once, matching the single UnRoll
  // after its last winding.
  if (std::find(RolledRopes.begin(), RolledRopes.end(), rope) != RolledRopes.end()) return;
  RolledRopes.emplace_back(rope);
  bool isNormal = false, isVaild = false;
  CheckState(isNormal, isVaild);
  ApplyLook(isNormal, isVaild);
  // Read after ApplyLook, so the ring takes the colour just set; Pulse then replaces its alpha.
  if (Circle && Visual && Visual->sharedMaterial()) Circle->color = Visual->sharedMaterial()->color;
  if (isVaild) Pulse();
}

void Pin::UnRoll(Rope3D* rope, bool /*valid*/) {
  auto it = std::find(RolledRopes.begin(), RolledRopes.end(), rope);
  if (it != RolledRopes.end()) RolledRopes.erase(it);
  bool isNormal = false, isVaild = false;
  CheckState(isNormal, isVaild);
  // Judged afresh: when the only foreign rope leaves, the ropes that remain turn the pin from
  // invalid to lit, without a pulse.
  ApplyLook(isNormal, isVaild);
}

void Pin::Pulse() {
  if (!Circle) return;
  engine::GameObject* ring = Circle->gameObject();
  ring->SetActive(true);
  // A fade still running ends now, without its handler; the scale tween is left alone.
  engine::Tween::Complete(Circle.get(), false);
  Circle->color.a = CircleStartAplha;
  ring->transform()->SetLocalScale(engine::Vec3::One() * CircleStartScale);
  // The handler runs later, so it checks that the ring still exists.
  engine::Ptr<engine::GameObject> ringRef(ring);
  engine::DoScale(ring->transform(), CircleEndScale, CircleAnimDura).OnComplete([ringRef] {
    if (ringRef) ringRef->SetActive(false);
  });
  engine::DoFade(Circle.get(), CircleEndAplha, CircleAnimDura);
}
