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
// Flat rectangle of `size` at z = 0.
MeshRef Quad(Vec2 size);

}  // namespace primitives
}  // namespace engine
