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

// The lighting's two vec3s (the normal and the way to the eye, or the light and the
// highlight) go out as a vec4 and a vec2, the colour as a flat vec4, and the fragment shader
// reads the pixel's position: the batch and edge shaders' inputs, of the same kinds and in
// the same order. Mesa's software renderer builds the code that sets up a triangle's inputs
// once per layout, and keeps it only while the game runs: a few milliseconds of every
// launch's first frame for each layout. Each component is interpolated on its own, so the
// split changes no value.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec3 uCameraPos;
uniform vec4 uColor;
#ifdef TEXTURED
out vec2 vUV;
#endif
out vec2 vSecondYZ;  // the second vec3's y and z
out vec4 vFirstX;    // the first vec3, then the second's x
flat out vec4 vColor;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = uNormalMat * aNormal;
#ifdef PER_VERTEX
  vec3 first, second;
  Light(n, uCameraPos - w.xyz, first, second);
#else
  vec3 first = n, second = uCameraPos - w.xyz;
#endif
  vFirstX = vec4(first, second.x);
  vSecondYZ = second.yz;
  vColor = uColor;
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
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTex;
#endif
in vec2 vSecondYZ;
in vec4 vFirstX;
flat in vec4 vColor;
uniform vec3 uEmission;
out vec4 outColor;
vec3 KeepHue(vec3 c) {
  float m = max(c.r, max(c.g, c.b));
  if (m <= 1.0) return c;
  return mix(c / m, vec3(1.0), 0.4 * (m - 1.0) / m);
}
void main() {
  vec3 first = vFirstX.xyz, second = vec3(vFirstX.w, vSecondYZ);
#ifdef PER_VERTEX
  vec3 lit = first, shine = second;
#else
  vec3 lit, shine;
  Light(first, second, lit, shine);
#endif
  // Never true (no pixel lies left of or below the framebuffer): the read of the pixel's
  // position that gives this shader the batch shader's inputs.
  vec4 base = gl_FragCoord.x < -1.0 || gl_FragCoord.y < -1.0 ? vec4(0.0) : vColor;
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
