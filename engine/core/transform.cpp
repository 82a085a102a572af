/*
 * Keeps a tree of local placements and works out world placement by walking up the parents. Only
 * local values are set: the world setters convert into the parent's space and go through the local
 * ones. Setters and reparenting call Touch, which stamps the transform with a new epoch, and the
 * cached position is checked against the stamps up the chain. Reparenting also keeps children_ and
 * the world's root list in step.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q.Normalized();
  Touch();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 m = Mat4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}
Mat4 Transform::worldToLocalMatrix() const {
  return localToWorldMatrix().Inverse();
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  // Asked for again with nothing changed up the chain since, it is the one worked out last:
  // a frame asks for the same places many times.
  if (positionAt_ != 0 && !ChangedSince(positionAt_)) return position_;
  position_ = parent_->TransformPoint(localPosition_);
  // Stamped with the newest epoch, so the cached value holds until this transform or an ancestor
  // is touched.
  positionAt_ = epoch_;
  return position_;
}
Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, rotate, move, then on to the parent. Without rotation, 3 at scale 2 and position 1
  // gives 7; an unscaled parent at 10 makes it 17.
  Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint from the outermost parent inward: 17 becomes 7, then (7 - 1) / 2 = 3. An
  // axis with scale 0 gives 0 instead of dividing.
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 q = localRotation_.Inverse() * (p - localPosition_);
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(q.x, localScale_.x), div(q.y, localScale_.y), div(q.z, localScale_.z)};
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

bool Transform::IsChildOf(const Transform* other) const {
  // Starts at this transform, so it counts as its own child; SetParent needs that to refuse a
  // transform as its own parent.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent refused: the new parent of " + gameObject()->name() +
               " is inside its own subtree");
    return;
  }
  GameObject* obj = gameObject();
  bool wasActive = obj->activeInHierarchy();
  // World placement is read before parent_ changes; afterwards these calls would answer for the
  // new parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();

  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    obj->world().Unroot(obj);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    obj->world().Reroot(obj);
  }
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * wr).Normalized() : wr;
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    // World scale 6 under a parent of scale 2 becomes local 3; on an axis where the parent's is 0
    // it becomes 0.
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  // Colliders below come along: the new ancestors carry their layers too.
  for (Transform* p = parent_; p; p = p->parent_) p->colliderLayersBelow_ |= colliderLayersBelow_;
  Touch();
  GameObject::TouchHierarchy();
  bool nowActive = obj->activeInHierarchy();
  // Comes last, so whatever it sets off sees the final links and placement.
  if (wasActive != nowActive) obj->PropagateActivation(nowActive);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    const auto& roots = gameObject()->world().roots();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal: of three siblings two remain, so index 2 is the last place.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
  Touch();
  GameObject::TouchHierarchy();
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(1u << 30));
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  // The first match is taken with no turning back: if two children are named a and only the second
  // has a child b, a/b finds nothing. An empty path gives this transform.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

}  // namespace engine
