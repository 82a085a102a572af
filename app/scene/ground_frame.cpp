/*
 * Fits a ground mesh round the board's plate and decides whether the main camera still needs its
 * colour clear. Each LateUpdate first moves the ground to the board, then compares a cheap
 * snapshot of inputs with the stored one and stops if they match. Otherwise PlateRect works out
 * the hole, Rebuild runs only if that hole differs, and CoversView picks the clear mode. The order
 * matters because the hole is measured in the ground's local space, after the move.
 */
#include "app/scene/ground_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/primitives.h"
#include "engine/gfx/renderer.h"
#include "game/game_play.h"
#include "rope/stage.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The board's plate, when there is one to cut out: shown, opaque, and lying square to the
// ground (a turned plate would need its exact outline cut, which is not worth it).
// The board's "Ground" object, looked up by name only when the hierarchy changed.
engine::Transform* PlateObject() {
  // The raw pointer is reused only while the epoch stands still, so replacing the board has to
  // advance it. UINT64_MAX forces the first lookup.
  static uint64_t foundAt = UINT64_MAX;
  static engine::Transform* found = nullptr;
  if (foundAt != engine::GameObject::HierarchyEpoch()) {
    GamePlay* play = GamePlay::Instance.get();
    found = play && play->Stage ? play->Stage->transform()->Find("Ground") : nullptr;
    foundAt = engine::GameObject::HierarchyEpoch();
  }
  return found;
}

engine::Transform* Plate(const engine::Transform& ground) {
  engine::Transform* plate = PlateObject();
  if (!plate || !plate->gameObject()->activeInHierarchy()) return nullptr;
  auto* filter = plate->GetComponent<engine::MeshFilter>();
  auto* look = plate->GetComponent<engine::MeshRenderer>();
  if (!filter || !filter->sharedMesh || filter->sharedMesh->vertices.empty() || !look ||
      !look->enabled())
    return nullptr;
  const engine::Material* m = look->sharedMaterial().get();
  if (!m || !m->IsOpaque()) return nullptr;
  const Vec3 axis = ground.InverseTransformDirection(plate->TransformDirection({1, 0, 0}));
  // A half turn passes, since x only changes sign; a quarter turn puts the axis on y and is
  // refused.
  if (std::abs(axis.y) > 1e-4f || std::abs(axis.z) > 1e-4f) return nullptr;
  return plate;
}

}  // namespace

bool GroundFrame::PlateRect(Vec2* lo, Vec2* hi) {
  engine::Transform* plate = Plate(*transform());
  if (!plate) return false;
  const engine::MeshRef& mesh = plate->GetComponent<engine::MeshFilter>()->sharedMesh;
  // An expired weak pointer locks to null, so a new mesh at a freed mesh's address is not taken
  // for the old one.
  if (mesh.get() != boundsOf_.lock().get() || mesh->version() != boundsVersion_) {
    boundsOf_ = mesh;
    boundsVersion_ = mesh->version();
    boundsMin_ = mesh->vertices.front();
    boundsMax_ = boundsMin_;
    for (const Vec3& v : mesh->vertices) {
      boundsMin_ = Vec3::Min(boundsMin_, v);
      boundsMax_ = Vec3::Max(boundsMax_, v);
    }
  }
  Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
  for (int k = 0; k < 4; ++k) {
    const Vec3 corner{k & 1 ? boundsMax_.x : boundsMin_.x, k & 2 ? boundsMax_.y : boundsMin_.y,
                      boundsMin_.z};
    const Vec3 p = transform()->InverseTransformPoint(plate->TransformPoint(corner));
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  *lo = {mn.x + Overlap, mn.y + Overlap};
  *hi = {mx.x - Overlap, mx.y - Overlap};
  // With Overlap 0.1 a plate from -3 to 3 leaves a hole from -2.9 to 2.9; one narrower than 0.2
  // leaves none.
  return lo->x < hi->x && lo->y < hi->y;
}

// Every input of the frame's shape and of the clear decision, cheap to read: when all are as
// they were, neither can have changed.
GroundFrame::Inputs GroundFrame::ReadInputs() const {
  Inputs in;
  in.hierarchy = engine::GameObject::HierarchyEpoch();
  in.camera = engine::Camera::Main();
  if (in.camera) in.projection = in.camera->projectionMatrix();
  if (const auto* look = GetComponent<engine::MeshRenderer>()) {
    in.lookOn = look->enabled();
    in.lookOpaque = look->sharedMaterial() && look->sharedMaterial()->IsOpaque();
  }
  in.plate = Plate(*transform());
  if (in.plate) in.plateMesh = in.plate->GetComponent<engine::MeshFilter>()->sharedMesh->version();
  return in;
}

bool GroundFrame::Inputs::SameAs(const Inputs& o, uint64_t epoch,
                                 const engine::Transform* self) const {
  // Pointers are compared before they are followed, and those followed are this object's own, so
  // call it on the fresh inputs and pass the stored ones as `o`.
  return hierarchy == o.hierarchy && camera == o.camera && plate == o.plate &&
         plateMesh == o.plateMesh && lookOn == o.lookOn && lookOpaque == o.lookOpaque &&
         std::memcmp(projection.m, o.projection.m, sizeof projection.m) == 0 &&
         !self->ChangedSince(epoch) && (!plate || !plate->ChangedSince(epoch)) &&
         (!camera || !camera->transform()->ChangedSince(epoch));
}

// Boards may lie anywhere in the plane (a board's own camera framing looks at them there), so
// the frame stands centred on the board's ground, and back where it was built without one.
void GroundFrame::FollowBoard() {
  if (!homeKnown_) {
    // Has to be read before the first SetPosition below, or the built position is lost.
    home_ = transform()->position().xy();
    homeKnown_ = true;
  }
  const engine::Transform* board = PlateObject();
  const Vec2 at =
      board && board->gameObject()->activeInHierarchy() ? board->position().xy() : home_;
  const Vec3 p = transform()->position();
  // Skipping an equal position keeps a still ground from being written each frame, which
  // ChangedSince could report as a move.
  if (p.xy() != at) transform()->SetPosition({at.x, at.y, p.z});
}

void GroundFrame::LateUpdate() {
  FollowBoard();
  // Most frames nothing the frame or the clear depends on has moved: nothing to do.
  const Inputs in = ReadInputs();
  if (built_ && in.SameAs(checked_, checkedAt_, transform())) return;
  checked_ = in;
  // Read after FollowBoard, so its move belongs to this check, not the next.
  checkedAt_ = engine::Transform::Epoch();
  Vec2 lo, hi;
  const bool hole = PlateRect(&lo, &hi);
  if (!built_ || hole != hasHole_ || (hole && (lo != holeMin_ || hi != holeMax_))) {
    built_ = true;
    hasHole_ = hole;
    holeMin_ = lo;
    holeMax_ = hi;
    Rebuild();
  }
  if (engine::Camera* cam = engine::Camera::Main())
    cam->clearFlags =
        CoversView() ? engine::CameraClearFlags::Depth : engine::CameraClearFlags::SolidColor;
}

void GroundFrame::OnDisable() {
  // Without this ground painting the view, a depth-only clear would leave the last frame's colours
  // showing.
  if (engine::Camera* cam = engine::Camera::Main())
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
}

bool GroundFrame::CoversView() const {
  const engine::Camera* cam = engine::Camera::Main();
  const auto* look = GetComponent<engine::MeshRenderer>();
  if (!cam || !look || !look->enabled()) return false;
  const engine::Material* m = look->sharedMaterial().get();
  if (!m || !m->IsOpaque()) return false;
  const Vec2 half = Size * 0.5f - Vec2{ViewMargin, ViewMargin};
  // The ground is a flat rectangle, so four corner hits inside it mean the whole view is. The hole
  // needs no test: an opaque plate fills it.
  for (const Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
    const engine::Ray ray = cam->ViewportPointToRay(corner);
    const Vec3 o = transform()->InverseTransformPoint(ray.origin);
    // The difference of two transformed points carries the ground's scale, so a scaled ground
    // still gives the right hit.
    const Vec3 d = transform()->InverseTransformPoint(ray.origin + ray.direction) - o;
    if (std::abs(d.z) < 1e-6f) return false;
    const float t = (Depth - o.z) / d.z;
    // Zero or less puts the ground at or behind the ray's start. From z -10 with Depth 0 and d.z
    // 1, t is 10.
    if (t <= 0) return false;
    const Vec3 p = o + d * t;
    if (std::abs(p.x) > half.x || std::abs(p.y) > half.y) return false;
  }
  return true;
}

void GroundFrame::Rebuild() {
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) return;
  const auto cells = [&](float length) {
    // At least one cell, and a CellSize of 0 cannot divide by zero: a length of 10.5 at size 1
    // gives 11.
    return std::max(1, static_cast<int>(std::ceil(length / std::max(CellSize, 1e-3f))));
  };
  const Vec2 none{0, 0};
  engine::MeshRef mesh = engine::primitives::QuadWithHole(
      Size, cells(Size.x), cells(Size.y), hasHole_ ? holeMin_ : none, hasHole_ ? holeMax_ : none);
  mesh->name = "GroundQuad";
  for (Vec3& v : mesh->vertices) v.z = Depth;
  filter->SetMesh(mesh);
}
