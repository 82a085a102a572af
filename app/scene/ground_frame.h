#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/gfx/mesh.h"
#include "engine/math/mat4.h"
#include "engine/math/vec.h"

// Keeps the scene's ground out from under the board's own plate: it is drawn only around
// the plate, and stands centred on the board's ground wherever the board lies. Under the plate its
// samples would just fail the depth test, and on a CPU renderer those cost a sixth of a 1080x1920
// frame. Rebuilt when a board comes or goes. While the ground and plate cover the main camera's
// whole view, the camera clears depth only: the colour clear would be painted over anyway.
namespace engine {
class Camera;
class Transform;
}  // namespace engine

class GroundFrame : public engine::Component {
 public:
  engine::Vec2 Size;  // the ground's rectangle in its local x-y plane
  float Depth = 0;    // its local z
  float CellSize = 1;
  // How far inside the plate's edge the ground still runs, so no seam opens between them.
  float Overlap = 0.1f;

  // How far inside the ground's edge the view's corners must stay for the colour clear to
  // be left out (room for a camera shake between two checks).
  float ViewMargin = 0.5f;

  // Builds the mesh on the first frame, before anything is drawn, and again when the
  // plate changes.
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // The plate's rectangle in the ground's plane, shrunk by Overlap; false for none.
  bool PlateRect(engine::Vec2* lo, engine::Vec2* hi);
  void FollowBoard();
  void Rebuild();
  // Whether every corner of the main camera's view falls on the drawn ground.
  bool CoversView() const;
  struct Inputs {
    uint64_t hierarchy = 0;
    engine::Camera* camera = nullptr;
    engine::Mat4 projection;
    bool lookOn = false, lookOpaque = false;
    engine::Transform* plate = nullptr;
    uint64_t plateMesh = 0;
    bool SameAs(const Inputs& o, uint64_t epoch, const engine::Transform* self) const;
  };
  Inputs ReadInputs() const;
  Inputs checked_;
  uint64_t checkedAt_ = 0;  // Transform::Epoch() when checked_ was read
  engine::Vec2 home_;       // where the scene put the frame, for when no board is up
  bool homeKnown_ = false;
  bool built_ = false;
  bool hasHole_ = false;
  engine::Vec2 holeMin_, holeMax_;
  // The plate mesh's local bounds, worked out once per mesh version.
  std::weak_ptr<engine::Mesh> boundsOf_;
  uint64_t boundsVersion_ = 0;
  engine::Vec3 boundsMin_, boundsMax_;
};
