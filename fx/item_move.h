#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

// Shuttles its object between two points at a constant speed, turning at each end.
class ItemMove : public engine::Component {
 public:
  bool Move = true;
  engine::Ptr<engine::Transform> StartPoint;
  engine::Ptr<engine::Transform> EndPoint;
  bool Forward = true;  // heading for EndPoint
  float Speed = 1;      // units per second

 protected:
  // Puts both ends at the object's height and the object onto the path between them.
  void Start() override;
  void Update() override;
};
