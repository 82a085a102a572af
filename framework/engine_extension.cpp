/*
 * Adds operations to engine objects: sprite width, 2D explosion pushes, vector rotation, clip
 * player positioning and particle control. Each function works directly on what it is passed and
 * keeps no state between calls. The two clip player functions accept null and do nothing; the
 * other pointers must not be null.
 */
#include "framework/engine_extension.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/ui/clip_player.h"

namespace GGame {

using engine::Vec2;
using engine::Vec3;

void EngineExtension::SetWidth(engine::SpriteRenderer* renderer, float w) {
  renderer->size = {w, renderer->size.y};
}

void EngineExtension::AddExplosionForce1(engine::Rigidbody2D* body, float force, Vec2 position,
                                         float /*radius*/, float upwardsModifier,
                                         engine::ForceMode2D mode) {
  Vec2 d = body->position() - position;
  float r = d.Length();
  Vec2 dir = upwardsModifier == 0 ? d.Normalized() : Vec2{d.x, d.y + upwardsModifier}.Normalized();
  // Strength comes from the real distance, not the tilted direction, so upwardsModifier changes
  // where the push points but not how hard it is. With force 10 at distance 0.25 the push is 7.5;
  // Clamp01 stops it turning into a pull beyond distance 1.
  body->AddForce(dir * (force * engine::Clamp01(1 - r)), mode);
}

void EngineExtension::AddExplosionForce(engine::Rigidbody2D* body, float force, Vec3 position,
                                        float radius, float upliftModifier) {
  // Written as a negation so that a NaN radius also returns here, before the divisions by radius.
  if (!(radius > 0)) return;
  Vec3 d = body->transform()->position() - position;
  float r = d.Length();
  Vec3 push = d.Normalized() * (force * (1 - r / radius));
  body->AddForce(push.xy());
  if (upliftModifier != 0) body->AddForce(Vec2{0, 1} * (force * (1 - upliftModifier / radius)));
}

Vec2 EngineExtension::Rotate(Vec2 v, float degrees) {
  // Degrees to radians; (1, 0) turned by 90 comes out as about (0, 1).
  float t = degrees * 0.017453292f;
  float c = std::cos(t), s = std::sin(t);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void EngineExtension::MoveToNormalizedTime(engine::ClipPlayer* player, float t) {
  engine::ClipPlayer::ClipState* state = player ? player->defaultState() : nullptr;
  if (!state) return;
  state->SetNormalizedTime(t);
  player->Play();
  player->Sample();
  player->Stop();
}

void EngineExtension::PlayFromStart(engine::ClipPlayer* player) {
  if (!player) return;
  player->SetEnabled(false);
  player->SetEnabled(true);
  player->Stop();
  engine::ClipPlayer::ClipState* state = player->defaultState();
  if (!state) return;
  state->SetNormalizedTime(0);
  player->Play(state->name);
}

void EngineExtension::PlayParticle(engine::Transform* transform) {
  for (engine::Transform* c : transform->children())
    if (auto* ps = c->GetComponent<engine::ParticleSystem>()) ps->Play();
}

void EngineExtension::StopParticle(engine::Transform* transform) {
  for (engine::Transform* c : transform->children())
    if (auto* ps = c->GetComponent<engine::ParticleSystem>()) ps->Stop();
}

void EngineExtension::ScaleParticle(engine::Transform* transform, float s) {
  if (transform->GetComponent<engine::ParticleSystem>())
    transform->SetLocalScale(transform->localScale() * s);
  // Recurses through children without a particle system too, since one may sit deeper.
  for (engine::Transform* c : transform->children()) ScaleParticle(c, s);
}

}  // namespace GGame
