#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/gfx/material.h"

namespace engine {

// What every drawn component has: a material list, a draw order among 2D renderers, and
// the enabled flag of its component.
//
// Materials are shared by default. material() and materials() give this renderer its own
// copies, made once: later calls return the same copies until a different shared material
// is put in their slot.
class Renderer : public Component {
 public:
  ~Renderer() override;

  std::vector<MaterialRef> sharedMaterials;
  int sortingOrder = 0;  // higher draws later (on top) among sprites and particles

  // The first material, or null without any.
  MaterialRef sharedMaterial() const;
  // Puts `m` in the first slot (adding one if the list is empty).
  void SetSharedMaterial(MaterialRef m);

  // This renderer's own copy of the first material; null when the list is empty.
  MaterialRef material();
  // Replaces the first material and counts it as this renderer's own.
  void SetMaterial(MaterialRef m);
  // Own copies of every material, in slot order.
  std::vector<MaterialRef> materials();

  // True when the slot holds a copy this renderer made (or was given through SetMaterial).
  bool OwnsMaterial(size_t slot) const;

 private:
  MaterialRef OwnAt(size_t slot);
  // Copies this renderer made, compared by ownership so a freed copy never matches.
  std::vector<std::weak_ptr<Material>> own_;
};

// Draws the mesh of the MeshFilter on its object with its materials, one per sub-mesh.
class MeshRenderer : public Renderer {};

}  // namespace engine
