#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class MeshRenderer;
}
class Rope3D;

// A piece ropes must not touch; it shows the alarm colour while any rope touches it.
class Obstacle : public engine::Component {
 public:
  engine::Ptr<engine::MeshRenderer> Visual;
  std::vector<engine::Ptr<Rope3D>> Ropes;  // ropes touching it now, without duplicates

  void RopeEnter(Rope3D* rope);
  void RopeExist(Rope3D* rope);

  engine::Color ObstacleColor() const { return m_ObstacleColor; }
  engine::Color CurrentColor() const;

 protected:
  void Start() override;

 private:
  engine::Color m_ObstacleColor;
};
