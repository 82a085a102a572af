#pragma once
#include "engine/core/component.h"
#include "engine/gfx/mesh.h"

namespace engine {

// Holds the mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
 public:
  MeshRef sharedMesh;

  // The filter's own mesh: on first use a copy of the shared mesh (or a new empty one),
  // which then becomes the shared mesh. Later calls return the same mesh.
  MeshRef mesh();
  // Shows `m` and counts it as the filter's own.
  void SetMesh(MeshRef m);

 private:
  std::weak_ptr<Mesh> own_;
};

}  // namespace engine
