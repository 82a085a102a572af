/*
 * Gives a filter its own mesh, copying again if sharedMesh has since been pointed at a different
 * one.
 */
#include "engine/gfx/mesh_filter.h"

namespace engine {

MeshRef MeshFilter::mesh() {
  MeshRef own = own_.lock();
  if (own && own == sharedMesh) return own;
  own = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
  sharedMesh = own;
  own_ = own;
  return own;
}

void MeshFilter::SetMesh(MeshRef m) {
  sharedMesh = m;
  own_ = m;
}

}  // namespace engine
