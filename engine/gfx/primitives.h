#pragma once
#include <vector>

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

// Upright post from z = 0 to z = height, capped, its top edge cut at 45 degrees by `bevel`
// so the light draws a bright and a dark rim round its top. `faceted` shades each side flat
// (a bolt head with few segments) instead of round.
MeshRef Post(float radius, float height, float bevel, int segments = 24, bool faceted = false);
// Box of size.x by size.y centred on the origin, standing from z = 0 to z = size.z, its top
// edges bevelled.
MeshRef BevelBox(Vec3 size, float bevel);
// A raised frame round the rectangle [innerMin, innerMax]: `width` wide outward, its flat top
// at `height` between bevelled edges, its outer wall reaching down to `base` and its inner
// wall to z = 0 (or `base` when higher).
MeshRef Frame(Vec2 innerMin, Vec2 innerMax, float width, float height, float bevel, float base);
// Every second band, `width` wide and running at `angleDeg`, of the convex outline
// (counter-clockwise) at z = 0: hazard stripes laid over a piece's top.
MeshRef Stripes(const std::vector<Vec2>& convexOutline, float width, float angleDeg);
// Regular polygon of `segments` corners on a circle, counter-clockwise from +x.
std::vector<Vec2> CircleOutline(float radius, int segments);

}  // namespace primitives
}  // namespace engine
