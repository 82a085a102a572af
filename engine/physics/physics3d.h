#pragma once
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/math/vec.h"

namespace engine {

// A 3D shape for ray queries, on its object's layer and placed by its world transform.
// Only enabled colliders on active objects are found.
class Collider : public Component {
 public:
  bool isTrigger = false;  // kept for scene data; rays find triggers too
  int layer() const;
  // Distance along the unit ray to the first hit within maxDistance; a ray starting inside
  // a box or sphere hits it at distance 0 with normal = -direction.
  virtual bool Intersect(Vec3 origin, Vec3 dir, float maxDistance, float& distance,
                         Vec3& normal) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

 private:
  bool registered_ = false;
};

// A box of `size` around `center` (local space), turned and scaled with its object.
class BoxCollider : public Collider {
 public:
  Vec3 center{};
  Vec3 size{1, 1, 1};
  bool Intersect(Vec3 origin, Vec3 dir, float maxDistance, float& distance,
                 Vec3& normal) const override;
};

// World radius = radius x the largest absolute world scale.
class SphereCollider : public Collider {
 public:
  Vec3 center{};
  float radius = 0.5f;
  bool Intersect(Vec3 origin, Vec3 dir, float maxDistance, float& distance,
                 Vec3& normal) const override;
};

// An infinite plane through the object's world position. Its normal is `normal` in the
// object's local space, by default +z: an unrotated plane is the board plane (world x-y)
// facing a camera that looks down -z. Rays hit it from either side; the reported normal
// faces the ray's origin.
class PlaneCollider : public Collider {
 public:
  Vec3 normal{0, 0, 1};
  bool Intersect(Vec3 origin, Vec3 dir, float maxDistance, float& distance,
                 Vec3& normal) const override;
};

struct Ray {
  Vec3 origin{};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
};

// Ray queries against the 3D colliders of the current world. The direction is normalised;
// a zero direction hits nothing. The default mask skips layer 2 ("Ignore Raycast").
class Physics {
 public:
  // The nearest hit within maxDistance; false (and `out` reset) when there is none.
  static bool Raycast(const Ray& ray, RaycastHit& out, float maxDistance = kMaxFloat,
                      int layerMask = Layers::kAllLayers);
};

}  // namespace engine
