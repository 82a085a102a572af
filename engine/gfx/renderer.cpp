/*
 * Gives out a renderer's materials either shared, as they lie in the list, or as this renderer's
 * own. The owning accessors go through OwnAt, which puts a copy in place of a shared entry and
 * records it in own_.
 */
#include "engine/gfx/renderer.h"

#include <algorithm>

namespace engine {

Renderer::~Renderer() = default;

MaterialRef Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(MaterialRef m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials.front() = std::move(m);
}

bool Renderer::OwnsMaterial(size_t slot) const {
  if (slot >= sharedMaterials.size() || !sharedMaterials[slot]) return false;
  const MaterialRef& m = sharedMaterials[slot];
  return std::any_of(own_.begin(), own_.end(), [&](const std::weak_ptr<Material>& w) {
    // Neither ordering before the other means both refer to the same control block, so an expired
    // entry cannot match a new material at a reused address.
    return !w.owner_before(m) && !m.owner_before(w);
  });
}

MaterialRef Renderer::OwnAt(size_t slot) {
  MaterialRef& m = sharedMaterials[slot];
  if (!m || OwnsMaterial(slot)) return m;
  m = m->Copy();
  // Entries whose material is gone are dropped here, so repeated replacing does not grow the list.
  own_.erase(std::remove_if(own_.begin(), own_.end(),
                            [](const std::weak_ptr<Material>& w) { return w.expired(); }),
             own_.end());
  own_.push_back(m);
  return m;
}

MaterialRef Renderer::material() {
  return sharedMaterials.empty() ? nullptr : OwnAt(0);
}

void Renderer::SetMaterial(MaterialRef m) {
  SetSharedMaterial(m);
  if (m && !OwnsMaterial(0)) own_.push_back(m);
}

std::vector<MaterialRef> Renderer::materials() {
  for (size_t i = 0; i < sharedMaterials.size(); ++i) OwnAt(i);
  return sharedMaterials;
}

}  // namespace engine
