#pragma once
#include "engine/gfx/mesh.h"
#include "engine/math/vec.h"

namespace engine {

// Small meshes for scene pieces built in code. All are centred on the local origin, lie in
// the x-y plane (the board plane) with +z toward a camera that looks down -z, have one
// sub-mesh and face outward (counter-clockwise seen from outside).
namespace primitives {

// Upright cylinder along z from z = 0 to z = height, capped at the top.
MeshRef Cylinder(float radius, float height, int segments = 24);
// Flat annulus between the two radii, at z = 0.
MeshRef Ring(float innerRadius, float outerRadius, int segments = 32);
// Flat disc at z = 0.
MeshRef Disc(float radius, int segments = 24);
// Box of `size` around the origin.
MeshRef Box(Vec3 size);
// Flat rectangle of `size` at z = 0, split into columns x rows cells. Lighting is worked
// out at the vertices, so a large surface needs cells for its highlight to show.
MeshRef Quad(Vec2 size, int columns = 1, int rows = 1);
// The same rectangle without the cells lying wholly inside [holeMin, holeMax] (local x-y):
// for a surface that something else covers there.
MeshRef QuadWithHole(Vec2 size, int columns, int rows, Vec2 holeMin, Vec2 holeMax);

}  // namespace primitives
}  // namespace engine
