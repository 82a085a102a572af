#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/gfx/line_renderer.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_filter.h"

// A small pen for the flat rope ribbon: straight strokes and arcs become a ribbon mesh of
// constant Width, and the centre line goes to LineRender.
class LineMesh : public engine::Component {
 public:
  engine::Ptr<engine::LineRenderer> LineRender;
  engine::MeshFilter* filter = nullptr;
  engine::MeshRef mesh;
  engine::Vec3 startPos{};
  std::vector<engine::Vec3> meshVert;
  std::vector<uint32_t> meshTriangles;
  std::vector<engine::Vec2> meshUV;
  float offset = 0;  // texture u along the ribbon, in 0..1 between strokes
  float Width = 1;
  int pointNum = 0;

  void clear();
  void moveTo(engine::Vec2 p);
  void lineTo(engine::Vec3 end);
  // An arc of `radius` around circlePoint from startRad to endRad (radians, counter-clockwise
  // from +x), walked clockwise or counter-clockwise.
  void circle(engine::Vec3 circlePoint, float radius, float startRad, float endRad, bool clockwise);
  void AddLinePoint(engine::Vec2 p);
  // Hands the ribbon to the mesh.
  void stroke();

 protected:
  void Start() override;

 private:
  void EnsureMesh();
  void AddArcPair(engine::Vec3 circlePoint, float radius, float angle, bool clockwise,
                  bool withTriangles);
};
