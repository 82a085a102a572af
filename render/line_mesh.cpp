/*
 * Builds a flat textured ribbon in plain lists and copies it into a mesh on request. A drawing
 * runs clear, moveTo, then lineTo and circle, and shows only after stroke. Strokes share the
 * running texture offset and the vertex count, which carry on from one to the next. Arcs also feed
 * their centre points to the line renderer, while lineTo leaves that to calls of AddLinePoint.
 */
#include "render/line_mesh.h"

#include <cmath>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/log/log.h"

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kTextureRepeat = 5;  // world units per texture repeat
constexpr float kArcStep = 0.1f;     // arc length between ribbon pairs
}  // namespace

void LineMesh::Start() {
  EnsureMesh();
}

// Called from Start and again from stroke, so stroking works even before Start has run. Once
// filter and mesh are set, it changes nothing.
void LineMesh::EnsureMesh() {
  if (!filter) filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
  if (!mesh) {
    mesh = std::make_shared<engine::Mesh>();
    filter->SetMesh(mesh);
  }
}

// The mesh itself keeps its last shape until the next stroke.
void LineMesh::clear() {
  meshVert.clear();
  meshTriangles.clear();
  meshUV.clear();
  startPos = {};
  pointNum = 0;
  offset = 0;
  if (LineRender) LineRender->SetPositionCount(0);
}

void LineMesh::moveTo(Vec2 p) {
  startPos = {p.x, p.y, 0};
}

void LineMesh::AddLinePoint(Vec2 p) {
  engine::LineRenderer* line = LineRender;
  if (!line) return;
  engine::Transform* t = line->transform();
  // The point takes the line object's own depth before it is made local, so it lies in that
  // object's plane.
  Vec3 local = t->InverseTransformPoint({p.x, p.y, t->position().z});
  int n = line->positionCount();
  line->SetPositionCount(n + 1);
  line->SetPosition(n, local);
}

void LineMesh::lineTo(Vec3 end) {
  const Vec3 a = startPos;
  const Vec3 d = end - a;
  const float length = d.Length();
  const Vec3 right = Vec3{d.y, -d.x, 0}.Normalized() * (Width / 2);
  const Vec3 left = Vec3{-d.y, d.x, 0}.Normalized() * (Width / 2);
  const uint32_t p = static_cast<uint32_t>(pointNum);
  meshVert.insert(meshVert.end(), {a + right, a + left, end + right, end + left});
  // u may pass 1 within a stroke: from offset 0.2, a length of 12 ends at 2.6, and the fmod below
  // carries 0.6 into the next stroke.
  const float u1 = offset + length / kTextureRepeat;
  meshUV.insert(meshUV.end(), {{offset, 0}, {offset, 1}, {u1, 0}, {u1, 1}});
  meshTriangles.insert(meshTriangles.end(), {p + 3, p + 2, p, p + 3, p, p + 1});
  // Has to match meshVert's size, as the next stroke's triangle indices start from it.
  pointNum += 4;
  offset = std::fmod(length + offset * kTextureRepeat, kTextureRepeat) / kTextureRepeat;
  startPos = end;
}

void LineMesh::AddArcPair(Vec3 circlePoint, float radius, float angle, bool clockwise,
                          bool withTriangles) {
  const Vec3 u{std::cos(angle), std::sin(angle), 0};
  Vec3 inner = circlePoint + u * (radius - Width / 2);
  Vec3 outer = circlePoint + u * (radius + Width / 2);
  inner.z = outer.z = circlePoint.z;
  const uint32_t p = static_cast<uint32_t>(pointNum);
  // The first vertex of a pair is on the right of the direction of travel, as in lineTo: that is
  // the inner side going clockwise, the outer one otherwise. This keeps v and the triangles'
  // winding the same for both.
  if (clockwise) {
    meshVert.insert(meshVert.end(), {inner, outer});
  } else {
    meshVert.insert(meshVert.end(), {outer, inner});
  }
  meshUV.insert(meshUV.end(), {{offset, 0}, {offset, 1}});
  pointNum += 2;
  // Joins this pair to the one before it, at p - 2 and p - 1, so an arc's first pair must go
  // without.
  if (withTriangles)
    meshTriangles.insert(meshTriangles.end(), {p + 1, p, p - 2, p + 1, p - 2, p - 1});
  AddLinePoint((circlePoint + u * radius).xy());
}

// Neither reads nor moves startPos, so a line that follows the arc needs a moveTo to its end
// first.
void LineMesh::circle(Vec3 circlePoint, float radius, float startRad, float endRad,
                      bool clockwise) {
  const float e = offset;
  float arcLength;
  if (clockwise) {
    arcLength =
        endRad <= startRad ? (startRad - endRad) * radius : (startRad + kTwoPi - endRad) * radius;
  } else if (endRad > startRad) {
    arcLength = (endRad - startRad) * radius;
  } else {
    arcLength = (endRad + kTwoPi - startRad) * radius;
    std::ostringstream msg;
    msg << "cirLength:" << arcLength;
    engine::Log::Error(msg.str());
  }

  AddArcPair(circlePoint, radius, startRad, clockwise, false);
  if (arcLength - kArcStep > 0) {
    const float step = std::fabs(startRad - endRad) / arcLength * kArcStep;
    float angle = startRad;
    float walked = 0;
    do {
      angle += clockwise ? -step : step;
      offset += kArcStep / kTextureRepeat;
      AddArcPair(circlePoint, radius, angle, clockwise, true);
      walked += kArcStep;
    } while (walked < arcLength - kArcStep);
  }
  const float end = e + arcLength / kTextureRepeat;
  // The closing pair sits exactly on endRad, with its offset taken from the whole length instead
  // of the summed steps. A quarter turn of radius 1 is 1.571 long: the start pair, 15 steps, then
  // this one. An arc of no length keeps its start pair alone.
  if (offset != end) {
    offset = end;
    AddArcPair(circlePoint, radius, endRad, clockwise, true);
  }
  offset = std::fmod(offset * kTextureRepeat, kTextureRepeat) / kTextureRepeat;
}

void LineMesh::stroke() {
  EnsureMesh();
  mesh->name = "MyMesh";
  mesh->Clear();
  // The lists are copied, so more strokes can be added and stroke called again.
  mesh->vertices = meshVert;
  if (mesh->subMeshes.size() != 1) mesh->subMeshes.resize(1);
  mesh->subMeshes[0] = meshTriangles;
  mesh->uv = meshUV;
  mesh->MarkChanged();
}
