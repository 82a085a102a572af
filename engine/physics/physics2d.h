#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/layers.h"
#include "engine/math/vec.h"

namespace engine {

class Collider2D;

// One query result. `collider` is null when nothing was hit. For a ray, `point` is where
// the ray meets the collider; for a circle sweep, where the swept circle first touches it.
// `normal` is the collider's surface normal there (facing the caster); a query that starts
// inside a collider reports it at distance 0, fraction 0, point = origin and normal =
// minus the direction. `fraction` = distance / requested distance.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point{};
  Vec2 normal{};
  float distance = 0;
  float fraction = 0;

  explicit operator bool() const { return collider != nullptr; }
};

// Queries against the 2D colliders of the current world. Directions are normalised (a zero
// direction finds only colliders containing the start); distances are world units. Every
// collider is reported at most once per query, at its nearest hit; lists come nearest
// first. The default mask, Layers::kAllLayers, skips layer 2 ("Ignore Raycast").
//
// Precision: hit tests run in double precision on the float world geometry, so results are
// good to float rounding (about 1e-6 of the coordinates). A ray that ends inside a circle
// by more than that reports it: a probe ending on the tangent point of a circle whose
// collider is slightly larger (1e-5 of its radius is plenty) finds that circle. A start
// on an edge segment counts as inside within 1e-4 world units.
class Physics2D {
 public:
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kMaxFloat,
                              int layerMask = Layers::kAllLayers);
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                              float distance = kMaxFloat,
                                              int layerMask = Layers::kAllLayers);
  // Fills at most results.size() hits, nearest first; returns how many.
  static int RaycastNonAlloc(Vec2 origin, Vec2 direction, float distance,
                             std::span<RaycastHit2D> results, int layerMask = Layers::kAllLayers);

  // Sweeps a circle of `radius` from origin along direction.
  static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction,
                                 float distance = kMaxFloat, int layerMask = Layers::kAllLayers);
  static std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                 float distance = kMaxFloat,
                                                 int layerMask = Layers::kAllLayers);
  // `ignore` (may be null) is never reported: a caster's own collider, say.
  static int CircleCastNonAlloc(Vec2 origin, float radius, Vec2 direction, float distance,
                                std::span<RaycastHit2D> results, int layerMask = Layers::kAllLayers,
                                const Collider2D* ignore = nullptr);

  // A collider containing the point (edges: within 1e-4), or null. With several, the one
  // enabled first.
  static Collider2D* OverlapPoint(Vec2 point, int layerMask = Layers::kAllLayers);
  // A collider overlapping the circle, or null; with several, the one enabled first.
  static Collider2D* OverlapCircle(Vec2 point, float radius, int layerMask = Layers::kAllLayers);

  // A number that changes whenever a collider on one of the mask's layers is added, removed,
  // moved or reshaped (or changes layer): results of queries against those layers can be
  // kept while it stays the same.
  static uint64_t LayersVersion(int layerMask);
};

}  // namespace engine
