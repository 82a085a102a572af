/*
 * Runs a template's builder between BeginConstruction and EndConstruction, so parent and name are
 * in place before the copy's hooks run.
 */
#include "engine/core/prefab.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays,
                        const std::string* name) {
  World& w = World::Current();
  w.BeginConstruction();
  GameObject* root = prefab.builder_ ? prefab.builder_() : nullptr;
  if (root) {
    if (parent) root->transform()->SetParent(parent, worldPositionStays);
    if (name) root->SetName(*name);
  } else {
    Log::Error("template " + prefab.name() + " built nothing");
  }
  // Also called with a null root, to end the construction begun above.
  w.EndConstruction(root);
  return root;
}

}  // namespace engine
