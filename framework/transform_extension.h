#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/transform.h"

namespace engine {
class RectTransform;
}

namespace GGame {

class TransformExtension {
 public:
  // Destroys the object of every direct child (gone at the end of the frame).
  static void DestroyChildren(engine::Transform* transform);
  // The root and all its descendants, collected with a stack (pop, append, push the
  // popped transform's children in child order): so later children come first.
  static std::vector<engine::Transform*> GetAllChildren(engine::Transform* root);
  // A copy of `prefab` under `parent`, keeping its local placement, named `name` if given.
  static engine::Transform* AddChildFromPrefab(engine::Transform* parent,
                                               const engine::Prefab& prefab,
                                               std::optional<std::string> name = std::nullopt);

  static void SetWorldX(engine::Transform* t, float x);
  static void SetWorldY(engine::Transform* t, float y);
  static void SetWorldZ(engine::Transform* t, float z);
  static void SetLocalX(engine::Transform* t, float x);
  static void SetLocalY(engine::Transform* t, float y);
  static void SetLocalZ(engine::Transform* t, float z);
  static void SetScaleX(engine::Transform* t, float x);
  static void SetScaleY(engine::Transform* t, float y);
  static void SetScaleZ(engine::Transform* t, float z);
  static void SetLocalXOffset(engine::Transform* t, float offset);
  static void SetLocalYOffset(engine::Transform* t, float offset);
  static void SetLocalZOffset(engine::Transform* t, float offset);
  static void SetWorldYOffset(engine::Transform* t, float offset);
  static void SetAnchoredPosY(engine::RectTransform* rect, float y);
  static void SetAnchoredPosYOffset(engine::RectTransform* rect, float offset);
};

}  // namespace GGame
