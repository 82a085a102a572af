#pragma once
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

// Every scene object has exactly one; it is its first component.
class Transform final : public Component {
 public:
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }

  Vec3 position() const;  // world
  Quat rotation() const;  // world
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  // World scale as the product of local scales (exact without rotated non-uniform parents).
  Vec3 lossyScale() const;

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

  Transform* parent() const { return parent_; }
  // With worldPositionStays the world placement is kept, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  // Direct child by name, or a slash-separated path of names; null when absent.
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;

  // Counts every change of any transform in the world; consumers compare it to skip work.
  static uint64_t Epoch() { return epoch_; }
  // Changes of transforms with a collider of `layer` on them or below them, so far.
  static uint64_t LayerTouches(int layer) { return layerTouches_[layer & 31]; }
  // Marks this transform and its ancestors as having a collider of `layer` at or below
  // them (never unmarked: a stale mark only costs a needless look).
  void MarkColliderLayer(int layer) {
    for (Transform* t = this; t; t = t->parent_) t->colliderLayersBelow_ |= 1u << (layer & 31);
  }
  // Whether this transform or any of its ancestors changed after the given Epoch() value,
  // so its world placement may differ from what it was then.
  bool ChangedSince(uint64_t epoch) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->lastChange_ > epoch) return true;
    return false;
  }

 private:
  friend class GameObject;
  friend class World;
  void Touch() {
    lastChange_ = ++epoch_;
    // Each layer with a collider here or below counts the change, so physics can tell a
    // layer where nothing moved without looking at its colliders one by one.
    for (uint32_t m = colliderLayersBelow_; m; m &= m - 1) ++layerTouches_[std::countr_zero(m)];
  }
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t lastChange_ = 0;           // the Epoch() value of this transform's latest change
  uint32_t colliderLayersBelow_ = 0;  // layers of colliders on it or below (see Touch)
  mutable Vec3 position_{};           // the world position as last worked out...
  mutable uint64_t positionAt_ = 0;   // ...at this Epoch() (0: never)
  static inline uint64_t epoch_ = 0;
  static inline uint64_t layerTouches_[32] = {};
};

}  // namespace engine
