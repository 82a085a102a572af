#pragma once
#include <epoxy/gl.h>

#include <string>

namespace platform {

// A linked shader program; 0 when compiling or linking failed (the reason is logged).
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const std::string& name);

}  // namespace platform
