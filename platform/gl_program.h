#pragma once
#include "platform/gl.h"

#include <string>

namespace platform {

// The lines every shader starts with: its GLSL version (330 core on desktop OpenGL, 300 es
// on OpenGL ES and WebGL 2) and, for ES, the precision it has no default for. Shader sources
// are written in the common subset of the two and carry no #version line of their own.
const char* ShaderPrelude();

// A linked shader program; 0 when compiling or linking failed (the reason is logged). Both
// sources get the prelude of the current context in front of them.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const std::string& name);

}  // namespace platform
