#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/physics2d.h"
#include "render/line_mesh.h"

// One column the flat ribbon wraps: a pin, or the bare start post.
class Column {
 public:
  // A bare post of radius 0.1.
  Column(engine::GameObject* obj, engine::Vec3 startPoint);
  // A pin; pinRadius is the pin's Radius.
  Column(engine::Component* pinComponent, float pinRadius, engine::Vec3 startPoint);

  engine::Ptr<engine::GameObject> gameObject;
  engine::Ptr<engine::Component> pin;  // null for the start column
  engine::Vec3 columnWorldPos;
  engine::Vec3 startWorldPos;       // where the ribbon first touched the column
  engine::Vec3 preTangentWorldPos;  // where it leaves the column now
  float rad = 0;                    // wrap angle in radians, clockwise positive
  float Radius = 0.1f;
};

// The free end of a flat rope ribbon (its own position) running back to ropeStart and
// wrapping the pins its last straight run strikes. Nothing drives it per frame: the scene
// calls UpdateRope.
class RopeEnd : public engine::Component {
 public:
  // Finds the pin carried by a wall collider's parent object and its radius; returns null
  // for a plain wall. Pins live above this layer, so the layer that owns them installs it.
  using PinLookup = std::function<engine::Component*(engine::GameObject*, float& radius)>;
  static inline PinLookup FindPin;

  engine::Ptr<LineMesh> Line;
  engine::Ptr<engine::Transform> ropeStart;
  float lineWidth = 1;
  std::vector<Column> columns;
  engine::Vec3 newTangentP{};
  std::vector<engine::RaycastHit2D> m_hits;

  void UpdateRope();

 protected:
  void Awake() override;

 private:
  void EnsureStartColumn();
  void Probe(engine::Vec2 freeEnd);
  void AdvanceLastWrap(engine::Vec2 freeEnd);
  void Draw(engine::Vec2 freeEnd);
};
