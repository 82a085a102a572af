/*
 * Turns a list of points into the tube an object shows, adding the mesh filter and renderer if
 * needed and leaving the renderer with one material. The node list, mesh and scratch lists belong
 * to the component and go back into each rebuild.
 */
#include "render/pipe_mesh_generator.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/renderer.h"
#include "engine/log/log.h"
#include "engine/platform/random.h"

using engine::Vec3;

void PipeMeshGenerator::Start() {
  if (generateOnStart) RenderPipe();
}

void PipeMeshGenerator::RenderPipe() {
  // Checked before anything is added, so a list that is too short leaves the object without new
  // components or an empty mesh.
  if (points.size() < 2) {
    engine::Log::Error(pipe_geometry::kTooFewPoints);
    return;
  }
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();

  if (!mesh_) mesh_ = std::make_shared<engine::Mesh>();
  PipeSettings settings{pipeRadius,      pipeSegments,      flatShading,
                        makeDoubleSided, colinearThreshold, BendStep};
  pipe_geometry::Build(points, settings, Nodes, *mesh_, scratch_);
  // Whatever the filter showed before is let go; the tube keeps exactly one mesh.
  if (filter->sharedMesh != mesh_) filter->SetMesh(mesh_);

  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = gameObject()->AddComponent<engine::MeshRenderer>();
  if (renderer->sharedMaterials.size() != 1) renderer->sharedMaterials.resize(1);
  renderer->sharedMaterials[0] = pipeMaterial;
}

void RandomPipe::Start() {
  auto* pipe = GetComponent<PipeMeshGenerator>();
  if (!pipe) return;
  // Appended, so points already in the pipe's list stay in front.
  for (int i = 0; i < numberOfPoints; ++i)
    pipe->points.push_back(engine::Random::insideUnitSphere() * range);
  pipe->RenderPipe();
}
