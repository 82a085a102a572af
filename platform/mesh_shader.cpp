#include "platform/mesh_shader.h"

#include <string>

#include "platform/gl_program.h"

namespace platform {

namespace {

// Faces seen from behind use the flipped normal, so open meshes read right from both
// sides. uToLight arrives normalised. `shine` is the specular highlight alone.
const char* kLighting = R"(
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uSpecular;
uniform float uShininess;
void Light(vec3 n, vec3 toEye, out vec3 lit, out vec3 shine) {
  n = dot(n, n) > 1e-12 ? normalize(n) : vec3(0.0, 0.0, 1.0);
  vec3 v = normalize(toEye);
  if (dot(n, v) < 0.0) n = -n;
  float diff = max(dot(n, uToLight), 0.0);
  vec3 h = normalize(uToLight + v);
  float spec = diff > 0.0 ? pow(max(dot(n, h), 0.0), uShininess) * uSpecular : 0.0;
  lit = uAmbient + uLightColor * diff;
  shine = uLightColor * spec;
}
)";

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec3 uCameraPos;
#ifdef PER_VERTEX
out vec3 vLit;
out vec3 vShine;
#else
out vec3 vNormal;
out vec3 vToEye;
#endif
#ifdef TEXTURED
out vec2 vUV;
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = uNormalMat * aNormal;
#ifdef PER_VERTEX
  Light(n, uCameraPos - w.xyz, vLit, vShine);
#else
  vNormal = n;
  vToEye = uCameraPos - w.xyz;
#endif
#ifdef TEXTURED
  vUV = aUV;
#endif
  gl_Position = uViewProj * w;
}
)";

// A surface lit (or glowing) past white keeps its hue: the colour is scaled back into
// range and what would have been cut off lightens it toward white, where cutting each
// channel at 1 would turn orange yellow and blue cyan. The highlight goes on top.
const char* kFragment = R"(
#ifdef PER_VERTEX
in vec3 vLit;
in vec3 vShine;
#else
in vec3 vNormal;
in vec3 vToEye;
#endif
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTex;
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
out vec4 outColor;
vec3 KeepHue(vec3 c) {
  float m = max(c.r, max(c.g, c.b));
  if (m <= 1.0) return c;
  return mix(c / m, vec3(1.0), 0.4 * (m - 1.0) / m);
}
void main() {
#ifdef PER_VERTEX
  vec3 lit = vLit, shine = vShine;
#else
  vec3 lit, shine;
  Light(vNormal, vToEye, lit, shine);
#endif
  vec4 base = uColor;
#ifdef TEXTURED
  base *= texture(uTex, vUV);
#endif
  outColor = vec4(KeepHue(base.rgb * lit + uEmission) + shine, base.a);
}
)";

}  // namespace

GLuint BuildMeshProgram(bool perVertex, bool textured) {
  std::string head;
  if (perVertex) head += "#define PER_VERTEX\n";
  if (textured) head += "#define TEXTURED\n";
  const std::string vertex = head + (perVertex ? kLighting : "") + kVertex;
  const std::string fragment = head + (perVertex ? "" : kLighting) + kFragment;
  std::string name = perVertex ? "mesh (lit per vertex" : "mesh (lit per pixel";
  name += textured ? ", textured)" : ")";
  return BuildProgram(vertex.c_str(), fragment.c_str(), name);
}

}  // namespace platform
