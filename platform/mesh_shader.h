#pragma once
#include "platform/gl.h"

namespace platform {

// The lit mesh shader: diffuse and Blinn specular from one directional light, plus ambient
// and emission. `perVertex` works the lighting out at the vertices and blends it across
// each triangle, for large finely tessellated surfaces where lighting every pixel would
// cost a CPU renderer most of a frame; `textured` multiplies in the material's picture.
// 0 when the driver refuses it (the reason is logged).
GLuint BuildMeshProgram(bool perVertex, bool textured);

}  // namespace platform
