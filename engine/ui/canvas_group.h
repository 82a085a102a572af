#pragma once
#include "engine/core/component.h"

namespace engine {

class GameObject;

// Opacity and input switch for a whole subtree of widgets.
class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one have no say over its subtree.
  bool ignoreParentGroups = false;

  // Product of the alphas of the enabled groups on `obj` and its ancestors.
  static float EffectiveAlpha(const GameObject* obj);
  // False when an enabled group on the chain has interactable or blocksRaycasts off.
  static bool AllowsPointer(const GameObject* obj);
  // False when an enabled group on the chain has interactable off.
  static bool AllowsInteraction(const GameObject* obj);
};

}  // namespace engine
