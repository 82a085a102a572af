/*
 * Compiles a vertex and a fragment source behind the prelude that suits the current context, then
 * links the two into one program. A failure in either step is logged under the program's name, its
 * GL objects are deleted and the caller gets 0. BuildProgram needs a current OpenGL context.
 */
#include "platform/gl_program.h"

#include <vector>

#include "engine/log/launch_trace.h"
#include "engine/log/log.h"

namespace platform {

namespace {

[[maybe_unused]] constexpr const char* kDesktopPrelude = "#version 330 core\n";
// ES fragment shaders have no default float precision; highp keeps the lighting's small
// thresholds (1e-12) representable.
constexpr const char* kEsPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n";

GLuint Compile(GLenum kind, const char* source, const std::string& name) {
  GLuint s = glCreateShader(kind);
  // GL joins the two strings in order, so the prelude's #version line comes first, as GLSL
  // demands; null lengths mean each string ends at its zero byte.
  const char* parts[] = {ShaderPrelude(), source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra zeroed byte keeps the text terminated even when the reported length is 0.
    std::vector<char> text(static_cast<size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, text.data());
    engine::Log::Error("Shader " + name + ": " + text.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

const char* ShaderPrelude() {
#ifdef __EMSCRIPTEN__
  return kEsPrelude;
#else
  return epoxy_is_desktop_gl() ? kDesktopPrelude : kEsPrelude;
#endif
}

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const std::string& name) {
  // Both stages are compiled before either is checked, so one run logs the errors of both.
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name + " (vertex)");
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name + " (fragment)");
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  if (engine::LaunchTrace::On()) engine::LaunchTrace::Mark("program compiled: " + name);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here; GL frees it when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<size_t>(len) + 1);
    glGetProgramInfoLog(p, len, nullptr, text.data());
    engine::Log::Error("Shader " + name + ": " + text.data());
    glDeleteProgram(p);
    return 0;
  }
  if (engine::LaunchTrace::On()) engine::LaunchTrace::Mark("program linked: " + name);
  return p;
}

}  // namespace platform
