/*
 * Builds single-collider scene objects for the 2D physics tests: a shape helper places a new
 * object through At, adds its collider, sets the shape and returns the collider, from which a test
 * reaches the object.
 */
#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

namespace physics_test {

using namespace engine;

inline GameObject* At(Vec2 p, int layer = 0, const std::string& name = "Shape") {
  GameObject* o = GameObject::Create(name);
  o->transform()->SetPosition(Vec3(p, 0));
  o->SetLayer(layer);
  return o;
}

inline CircleCollider2D* Circle(Vec2 p, float r, int layer = 0) {
  auto* c = At(p, layer, "Circle")->AddComponent<CircleCollider2D>();
  c->SetRadius(r);
  return c;
}

inline BoxCollider2D* Box(Vec2 p, Vec2 size, int layer = 0) {
  auto* b = At(p, layer, "Box")->AddComponent<BoxCollider2D>();
  b->SetSize(size);
  return b;
}

// The object sits at the origin, so these local points are also world coordinates until a test
// moves it.
inline EdgeCollider2D* Edge(std::vector<Vec2> pts, int layer = 0) {
  auto* e = At({}, layer, "Edge")->AddComponent<EdgeCollider2D>();
  e->SetPoints(pts);
  return e;
}

inline int Layer(const char* name) {
  return Layers::NameToLayer(name);
}

}  // namespace physics_test
