#include "rope/piece_looks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/primitives.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/mathf.h"
#include "engine/resources/resources.h"

namespace board {

using engine::Color;
using engine::GameObject;
using engine::MaterialRef;
using engine::MeshRef;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
namespace prim = engine::primitives;

namespace {

// The rim and the walls share one material: walls read as part of the board's frame.
constexpr Color kRimColor{0.55f, 0.41f, 0.3f};
constexpr Color kForeignTopColor{0.36f, 0.38f, 0.42f};
constexpr Color kObstacleColor{0.17f, 0.17f, 0.2f};
constexpr Color kHazardColor{0.98f, 0.76f, 0.12f};
constexpr Color kGripColor{0.97f, 0.97f, 0.95f};
constexpr Color kShadowColor{0.1f, 0.08f, 0.06f, 0.3f};

// Heights above the board plane. Pins stand tallest; the knob, walls and rim stay low so the
// rope (0.1 thick) is seen passing them.
constexpr float kKnobHeight = 0.22f;
constexpr float kWallHeight = 0.2f;
constexpr float kWallWidth = 0.14f;  // a polyline wall's rail
constexpr float kObstacleHeight = 0.36f;
// Decorations lying flat on the plate (z = -0.02): shadows first, the lit pin's halo above.
constexpr float kShadowZ = -0.017f;
constexpr float kGlowZ = -0.012f;
// How far a shadow falls per unit of a piece's height: the scene's light comes from the
// upper left, and a short throw keeps the board tidy.
constexpr Vec2 kShadowThrow{0.12f, -0.16f};

MaterialRef NewMaterial(std::string name, Color color) {
  auto m = std::make_shared<engine::Material>();
  m->name = std::move(name);
  m->color = color;
  return m;
}

GameObject* Child(const char* name, Transform* parent, Vec3 local = {}) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetLocalPosition(local);
  return o;
}

engine::MeshRenderer* AddVisual(GameObject* o, MeshRef mesh, MaterialRef mat) {
  o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(std::move(mat));
  return r;
}

const engine::SpriteRef& SoftDisc() {
  static engine::SpriteRef sprite;
  if (!sprite) sprite = engine::Resources::Load<engine::Sprite>("UI/glow");
  return sprite;
}

engine::SpriteRenderer* Sprite(const char* name, Transform* parent, Vec3 local, Vec2 size,
                               Color color, const engine::SpriteRef& picture) {
  GameObject* o = Child(name, parent, local);
  auto* sr = o->AddComponent<engine::SpriteRenderer>();
  sr->sprite = picture;
  sr->size = size;
  sr->color = color;
  return sr;
}

// A soft dark patch under a piece of the given footprint (in `parent`'s units), thrown a
// little down and to the right by its height.
void Shadow(Transform* parent, Vec2 footprint, float height) {
  const Vec2 at = kShadowThrow * height;
  // The picture fades from its middle out, so it is drawn larger than the piece.
  Sprite("Shadow", parent, {at.x, at.y, kShadowZ}, footprint * 1.5f + Vec2{0.12f, 0.12f},
         kShadowColor, SoftDisc());
}

}  // namespace

PinParts DressPin(Transform* pin, float radius, float height, Color color, const char* materialName,
                  bool foreign) {
  PinParts parts;
  // An own pin is a round peg with a bevelled top; a foreign one a grey hexagonal bolt with
  // a dark recess, unlike any peg a rope should wind.
  const float bevel = radius * 0.22f;
  GameObject* body = Child("Body", pin);
  parts.body = AddVisual(body, prim::Post(radius, height, bevel, foreign ? 6 : 32, foreign),
                         NewMaterial(materialName, color));
  if (foreign) {
    AddVisual(Child("Recess", body->transform(), {0, 0, height + 0.002f}),
              prim::Post(radius * 0.42f, 0.001f, 0, 6, true),
              NewMaterial("ForeignPinTop", kForeignTopColor));
  } else {
    parts.glow = Sprite("Glow", pin, {0, 0, kGlowZ}, Vec2{2, 2} * (radius * 3.2f),
                        color.WithAlpha(0.9f), SoftDisc());
    parts.glow->gameObject()->SetActive(false);
  }
  Shadow(pin, Vec2{2, 2} * radius, height);
  return parts;
}

engine::MeshRenderer* DressKnob(Transform* knob, float radius, Color color) {
  GameObject* body = Child("Knob", knob);
  engine::MeshRenderer* r = AddVisual(body, prim::Post(radius, kKnobHeight, radius * 0.25f, 32),
                                      NewMaterial("Knob", color));
  // A white grip ring on top: what a finger takes hold of, so it never reads as a pin.
  AddVisual(Child("Grip", body->transform(), {0, 0, kKnobHeight + 0.002f}),
            prim::Ring(radius * 0.38f, radius * 0.62f, 32), NewMaterial("KnobGrip", kGripColor));
  Shadow(body->transform(), Vec2{2, 2} * radius, kKnobHeight);
  return r;
}

engine::MeshRenderer* DressBoxObstacle(Transform* piece, Vec2 size) {
  GameObject* body = Child("Body", piece);
  const float bevel = std::min(size.x, size.y) * 0.1f;
  engine::MeshRenderer* r =
      AddVisual(body, prim::BevelBox({size.x, size.y, kObstacleHeight}, bevel),
                NewMaterial("Obstacle", kObstacleColor));
  const Vec2 top = size * 0.5f - Vec2{bevel, bevel};
  const std::vector<Vec2> outline = {
      {-top.x, -top.y}, {top.x, -top.y}, {top.x, top.y}, {-top.x, top.y}};
  AddVisual(Child("Stripes", body->transform(), {0, 0, kObstacleHeight + 0.002f}),
            prim::Stripes(outline, 0.11f, 45), NewMaterial("Hazard", kHazardColor));
  Shadow(piece, size, kObstacleHeight);
  return r;
}

engine::MeshRenderer* DressRoundObstacle(Transform* piece, float radius) {
  GameObject* body = Child("Body", piece);
  const float bevel = radius * 0.18f;
  engine::MeshRenderer* r = AddVisual(body, prim::Post(radius, kObstacleHeight, bevel, 32),
                                      NewMaterial("Obstacle", kObstacleColor));
  AddVisual(Child("Stripes", body->transform(), {0, 0, kObstacleHeight + 0.002f}),
            prim::Stripes(prim::CircleOutline(radius - bevel, 32), 0.11f, 45),
            NewMaterial("Hazard", kHazardColor));
  Shadow(piece, Vec2{2, 2} * radius, kObstacleHeight);
  return r;
}

void DressBoxWall(Transform* piece, Vec2 size) {
  const float bevel = std::min({size.x, size.y, kWallHeight}) * 0.3f;
  AddVisual(Child("Body", piece), prim::BevelBox({size.x, size.y, kWallHeight}, bevel),
            NewMaterial("Wall", kRimColor));
  Shadow(piece, size, kWallHeight);
}

void DressPolylineWall(Transform* piece, const std::vector<Vec2>& points) {
  // One mesh for the whole rail: a straight piece per segment and a round post where it
  // turns and at its ends, closing the corners between the pieces.
  const float bevel = kWallWidth * 0.3f;
  // Every piece is the same bevelled bar stretched to its segment's length: its ends move out,
  // its bevels keep their size.
  const MeshRef bar = prim::BevelBox({1, kWallWidth, kWallHeight}, bevel);
  const MeshRef joint = prim::Post(kWallWidth * 0.5f, kWallHeight, bevel, 12);
  std::vector<size_t> joints;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0 && i + 1 < points.size()) {
      const Vec2 in = (points[i] - points[i - 1]).Normalized();
      const Vec2 out = (points[i + 1] - points[i]).Normalized();
      if (Vec2::Dot(in, out) > 0.9998f) continue;  // running on straight: no gap to close
    }
    joints.push_back(i);
  }
  auto rail = std::make_shared<engine::Mesh>();
  rail->name = "Rail";
  rail->subMeshes.resize(1);
  const size_t segments = points.size() > 0 ? points.size() - 1 : 0;
  const size_t verts = segments * bar->vertices.size() + joints.size() * joint->vertices.size();
  rail->vertices.reserve(verts);
  rail->normals.reserve(verts);
  rail->uv.reserve(verts);
  rail->subMeshes[0].reserve(segments * bar->subMeshes[0].size() +
                             joints.size() * joint->subMeshes[0].size());
  auto append = [&rail](const engine::Mesh& part, Vec2 at, float angle, float stretch) {
    const float c = std::cos(angle), s = std::sin(angle);
    const uint32_t first = static_cast<uint32_t>(rail->vertices.size());
    for (size_t i = 0; i < part.vertices.size(); ++i) {
      Vec3 v = part.vertices[i];
      if (v.x != 0) v.x += v.x > 0 ? stretch : -stretch;
      const Vec3 n = part.normals[i];
      rail->vertices.push_back({at.x + v.x * c - v.y * s, at.y + v.x * s + v.y * c, v.z});
      rail->normals.push_back({n.x * c - n.y * s, n.x * s + n.y * c, n.z});
      rail->uv.push_back(part.uv[i]);
    }
    for (uint32_t t : part.subMeshes[0]) rail->subMeshes[0].push_back(first + t);
  };
  // Shadows go with rails of a sensible length; a polyline of thousands of points keeps to
  // the one mesh.
  const bool shadows = points.size() <= 65;
  for (size_t i = 0; i < segments; ++i) {
    const Vec2 a = points[i], b = points[i + 1], d = b - a, mid = (a + b) * 0.5f;
    const float angle = std::atan2(d.y, d.x);
    append(*bar, mid, angle, (d.Length() - 1) * 0.5f);
    if (shadows) {
      GameObject* seg = Child("Segment", piece, {mid.x, mid.y, 0});
      seg->transform()->SetLocalEulerAngles({0, 0, angle * engine::kRad2Deg});
      Shadow(seg->transform(), {d.Length(), kWallWidth}, kWallHeight);
    }
  }
  for (size_t i : joints) append(*joint, points[i], 0, 0);
  AddVisual(Child("Rail", piece), rail, NewMaterial("Wall", kRimColor));
}

void DressSocket(Transform* socket, float radius, Color color) {
  AddVisual(Child("Base", socket), prim::Ring(radius * 0.9f, radius * 1.35f, 48),
            NewMaterial("SocketBase", color));
  // The floor inside the ring takes a light wash of the colour: the place to drop into.
  auto floor = NewMaterial("SocketFloor", color.WithAlpha(0.28f));
  floor->transparent = true;
  AddVisual(Child("Floor", socket, {0, 0, -0.004f}), prim::Disc(radius * 0.9f, 48), floor);
}

void DressRim(Transform* board, Vec2 min, Vec2 max) {
  const Vec2 inner = Vec2{kRimWidth, kRimWidth};
  GameObject* rim = Child("Rim", board);
  // Its outer wall goes down past the plate to the scene's ground around the board.
  AddVisual(
      rim,
      prim::Frame(min + inner, max - inner, kRimWidth + kRimOutside, kRimHeight, 0.06f, -0.06f),
      NewMaterial("Rim", kRimColor));
}

}  // namespace board
