#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace engine {

// A 2D shape in the board plane (world x-y) that physics queries can find. It sits on its
// object's layer, is placed by the object's world transform (position, rotation about z,
// scale) plus `offset` in the object's local space, and follows every change of the
// transform, of its shape and of its activation. Only enabled colliders on active objects
// take part. No simulation uses them: they exist for queries. The shape changes through
// its setters, which count the changes of each layer, so queries can tell a layer where
// nothing changed at a glance.
class Collider2D : public Component {
 public:
  enum class Kind { Circle, Box, Edge };

  bool isTrigger = false;  // kept for scene data; queries treat triggers like any collider

  Vec2 offset() const { return offset_; }  // local space
  void SetOffset(Vec2 offset) {
    offset_ = offset;
    Edited();
  }
  int layer() const;
  virtual Kind kind() const = 0;
  // Shape changes of colliders on `layer` so far.
  static uint64_t LayerEdits(int layer) { return layerEdits_[layer & 31]; }

 protected:
  void Edited();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
  Vec2 offset_{};
  static inline uint64_t layerEdits_[32] = {};
};

// World radius = radius x the larger absolute world scale in x and y.
class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    Edited();
  }
  Kind kind() const override { return Kind::Circle; }

 private:
  float radius_ = 0.5f;
};

// A rectangle of `size` centred on `offset`; boxes thinner than 0.005 world units have no
// shape (too thin to be a polygon).
class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) {
    size_ = size;
    Edited();
  }
  Kind kind() const override { return Kind::Box; }

 private:
  Vec2 size_{1, 1};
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
    Edited();
  }
  uint64_t pointsVersion() const { return pointsVersion_; }
  int pointCount() const { return static_cast<int>(points_.size()); }
  Kind kind() const override { return Kind::Edge; }

 private:
  std::vector<Vec2> points_;
  uint64_t pointsVersion_ = 0;
};

}  // namespace engine
