/*
 * Edits transforms: removes or collects children, instantiates prefabs and changes one coordinate
 * at a time. The single-axis position and scale setters go through EditWorld, EditLocal or
 * EditScale, which read the whole vector, let a lambda change one component and write the vector
 * back, so the other two axes keep their values. Plain setters replace the component; the Offset
 * ones add to it. DestroyChildren and GetAllChildren accept null, while the setters need a valid
 * pointer.
 */
#include "framework/transform_extension.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace GGame {

using engine::Transform;
using engine::Vec3;

void TransformExtension::DestroyChildren(Transform* transform) {
  if (!transform) return;
  // `auto` without & takes the list by value instead of binding to the transform's own, so a child
  // leaving that list during Destroy would not disturb the loop.
  auto children = transform->children();
  for (Transform* c : children) c->world().Destroy(c->gameObject());
}

std::vector<Transform*> TransformExtension::GetAllChildren(Transform* root) {
  std::vector<Transform*> out;
  if (!root) return out;
  // The root itself is the first result. The last child pushed is popped first: a root with
  // children A and B, where A has a child A1, gives root, B, A, A1.
  std::vector<Transform*> stack{root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    out.push_back(t);
    for (Transform* c : t->children()) stack.push_back(c);
  }
  return out;
}

Transform* TransformExtension::AddChildFromPrefab(Transform* parent, const engine::Prefab& prefab,
                                                  std::optional<std::string> name) {
  engine::GameObject* obj = engine::Instantiate(prefab, parent, false);
  if (!obj) return nullptr;
  // Without a name the instance keeps the one it got from Instantiate.
  if (name) obj->SetName(*name);
  return obj->transform();
}

namespace {

template <class F>
void EditWorld(Transform* t, F f) {
  Vec3 p = t->position();
  f(p);
  t->SetPosition(p);
}
template <class F>
void EditLocal(Transform* t, F f) {
  Vec3 p = t->localPosition();
  f(p);
  t->SetLocalPosition(p);
}
template <class F>
void EditScale(Transform* t, F f) {
  Vec3 s = t->localScale();
  f(s);
  t->SetLocalScale(s);
}

}  // namespace

void TransformExtension::SetWorldX(Transform* t, float x) {
  EditWorld(t, [&](Vec3& p) { p.x = x; });
}
void TransformExtension::SetWorldY(Transform* t, float y) {
  EditWorld(t, [&](Vec3& p) { p.y = y; });
}
void TransformExtension::SetWorldZ(Transform* t, float z) {
  EditWorld(t, [&](Vec3& p) { p.z = z; });
}
void TransformExtension::SetLocalX(Transform* t, float x) {
  EditLocal(t, [&](Vec3& p) { p.x = x; });
}
void TransformExtension::SetLocalY(Transform* t, float y) {
  EditLocal(t, [&](Vec3& p) { p.y = y; });
}
void TransformExtension::SetLocalZ(Transform* t, float z) {
  EditLocal(t, [&](Vec3& p) { p.z = z; });
}
void TransformExtension::SetScaleX(Transform* t, float x) {
  EditScale(t, [&](Vec3& s) { s.x = x; });
}
void TransformExtension::SetScaleY(Transform* t, float y) {
  EditScale(t, [&](Vec3& s) { s.y = y; });
}
void TransformExtension::SetScaleZ(Transform* t, float z) {
  EditScale(t, [&](Vec3& s) { s.z = z; });
}
// Offsets add up: two calls with 5 move x by 10 from where it started.
void TransformExtension::SetLocalXOffset(Transform* t, float offset) {
  EditLocal(t, [&](Vec3& p) { p.x += offset; });
}
void TransformExtension::SetLocalYOffset(Transform* t, float offset) {
  EditLocal(t, [&](Vec3& p) { p.y += offset; });
}
void TransformExtension::SetLocalZOffset(Transform* t, float offset) {
  EditLocal(t, [&](Vec3& p) { p.z += offset; });
}
// Moves along the world's y axis whatever the parent's rotation; SetLocalYOffset moves in the
// parent's space.
void TransformExtension::SetWorldYOffset(Transform* t, float offset) {
  EditWorld(t, [&](Vec3& p) { p.y += offset; });
}

void TransformExtension::SetAnchoredPosY(engine::RectTransform* rect, float y) {
  engine::Vec2 p = rect->anchoredPosition();
  rect->SetAnchoredPosition({p.x, y});
}
void TransformExtension::SetAnchoredPosYOffset(engine::RectTransform* rect, float offset) {
  engine::Vec2 p = rect->anchoredPosition();
  rect->SetAnchoredPosition({p.x, p.y + offset});
}

}  // namespace GGame
