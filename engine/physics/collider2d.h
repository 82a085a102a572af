#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace engine {

// A 2D shape in the board plane (world x-y) that physics queries can find. It sits on its
// object's layer, is placed by the object's world transform (position, rotation about z,
// scale) plus `offset` in the object's local space, and follows every change of the
// transform, of its fields and of its activation. Only enabled colliders on active objects
// take part. No simulation uses them: they exist for queries.
class Collider2D : public Component {
 public:
  enum class Kind { Circle, Box, Edge };

  Vec2 offset{};           // local space
  bool isTrigger = false;  // kept for scene data; queries treat triggers like any collider

  int layer() const;
  virtual Kind kind() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

// World radius = radius x the larger absolute world scale in x and y.
class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  Kind kind() const override { return Kind::Circle; }
};

// A rectangle of `size` centred on `offset`; boxes thinner than 0.005 world units have no
// shape (too thin to be a polygon).
class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  Kind kind() const override { return Kind::Box; }
};

// A polyline of straight segments through `points` (local space). Segments shorter than
// 1e-4 world units are skipped; fewer than two points make no shape. Rays hit a segment
// from either side.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  // Meant to be called every frame: with an unchanged count the storage is reused. Queries
  // look at the points again only after this was called.
  void SetPoints(const std::vector<Vec2>& pts) {
    points_.assign(pts.begin(), pts.end());
    ++pointsVersion_;
  }
  uint64_t pointsVersion() const { return pointsVersion_; }
  int pointCount() const { return static_cast<int>(points_.size()); }
  Kind kind() const override { return Kind::Edge; }

 private:
  std::vector<Vec2> points_;
  uint64_t pointsVersion_ = 0;
};

}  // namespace engine
