#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "render/pipe_geometry.h"

// Draws a rope as a tube along `points`, in the object's local space. The mesh goes to the
// object's MeshFilter (one mesh, reused by every rebuild) and pipeMaterial to its
// MeshRenderer; both are added when missing.
class PipeMeshGenerator : public engine::Component {
 public:
  std::vector<engine::Vec3> points;
  std::vector<PipeNode> Nodes;
  float pipeRadius = 0.2f;
  int pipeSegments = 8;
  engine::MaterialRef pipeMaterial;
  bool flatShading = false;
  bool generateOnStart = false;
  bool makeDoubleSided = false;
  float colinearThreshold = 0.001f;
  // Drawing only: the most a ring turns where the tube bends (degrees); 0 keeps the corners
  // of `points` (PipeSettings::bendStep).
  float BendStep = 0;

  // Rebuilds the tube from points (dropping collinear ones from the list). Fewer than two
  // points log an error and leave the previous tube.
  void RenderPipe();

  // The one mesh this tube shows; null before the first successful render.
  const engine::MeshRef& pipeMesh() const { return mesh_; }

 protected:
  void Start() override;

 private:
  engine::MeshRef mesh_;
  PipeScratch scratch_;
};

// Demonstration: a tube through random points, drawn at start.
class RandomPipe : public engine::Component {
 public:
  int numberOfPoints = 5;
  float range = 1;

 protected:
  void Start() override;
};
