#pragma once
#include <memory>
#include <span>

#include "engine/core/world.h"
#include "engine/physics/physics2d.h"

namespace engine {

// The per-world 2D physics scene behind Physics2D: one static Box2D body per collider,
// rebuilt lazily before a query when its collider moved or changed, and only for the
// colliders the query's mask takes in. Edge colliders (ropes replace theirs every frame)
// keep their world points and are tested segment by segment instead of through Box2D
// fixtures. Nothing is simulated.
class Physics2DWorld final : public Service {
 public:
  Physics2DWorld();
  ~Physics2DWorld() override;

  void Add(Collider2D* c);
  void Remove(Collider2D* c);
  int colliderCount() const;

  // Hits nearest first into `out`; returns how many (at most out.size()).
  int Raycast(Vec2 origin, Vec2 direction, float distance, int mask, std::span<RaycastHit2D> out);
  int CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, int mask,
                 std::span<RaycastHit2D> out, const Collider2D* ignore = nullptr);
  // See Physics2D::LayersVersion.
  uint64_t LayersVersion(int mask);
  // Every hit, nearest first (a view of internal storage valid until the next query).
  std::span<const RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, int mask);
  std::span<const RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                              float distance, int mask);
  Collider2D* OverlapCircle(Vec2 point, float radius, int mask);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
