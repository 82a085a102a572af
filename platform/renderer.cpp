#include "platform/renderer.h"

#include "engine/core/world.h"
#include "platform/gl_program.h"

namespace platform {

namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUV = aUV;
  gl_Position = uViewProj * w;
}
)";

// Diffuse and Blinn specular from one directional light, plus ambient and emission. Faces
// seen from behind use the flipped normal, so open meshes read right from both sides;
// meshes without normals fall back to the face normal.
const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uCameraPos;
uniform sampler2D uTex;
uniform bool uUseTex;
out vec4 outColor;
void main() {
  vec3 n = vNormal;
  if (dot(n, n) < 1e-6) n = cross(dFdx(vWorld), dFdy(vWorld));
  n = normalize(n);
  vec3 v = normalize(uCameraPos - vWorld);
  if (dot(n, v) < 0.0) n = -n;
  vec3 l = normalize(-uLightDir);
  vec4 base = uColor;
  if (uUseTex) base *= texture(uTex, vUV);
  float diff = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  float spec = diff > 0.0 ? pow(max(dot(n, h), 0.0), uShininess) * uSpecular : 0.0;
  vec3 rgb = base.rgb * (uAmbient + uLightColor * diff) + uLightColor * spec + uEmission;
  outColor = vec4(rgb, base.a);
}
)";

}  // namespace

Renderer::Renderer() {
  meshProgram_ = BuildProgram(kMeshVertex, kMeshFragment, "mesh");
  if (!meshProgram_) return;
  auto loc = [&](const char* name) { return glGetUniformLocation(meshProgram_, name); };
  u_.model = loc("uModel");
  u_.viewProj = loc("uViewProj");
  u_.normalMat = loc("uNormalMat");
  u_.color = loc("uColor");
  u_.emission = loc("uEmission");
  u_.lightDir = loc("uLightDir");
  u_.lightColor = loc("uLightColor");
  u_.ambient = loc("uAmbient");
  u_.specular = loc("uSpecular");
  u_.shininess = loc("uShininess");
  u_.cameraPos = loc("uCameraPos");
  u_.tex = loc("uTex");
  u_.useTex = loc("uUseTex");
}

Renderer::~Renderer() {
  if (meshProgram_) glDeleteProgram(meshProgram_);
}

void Renderer::UseBlend(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

void Renderer::Draw(engine::World& world, PixelRect view, int fbWidth, int fbHeight, float realDt) {
  ++frame_;
  stats_ = DrawStats{};
  batch_.ResetStats();
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbWidth, fbHeight);
  glDepthMask(GL_TRUE);
  // Each clear touches every sample of the frame: the bars are cleared only when there are
  // bars, and the view's colour and depth go in one clear.
  const bool bars = view.x > 0 || view.y > 0 || view.width < fbWidth || view.height < fbHeight;
  if (bars) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // A scissored clear is a slow path on a CPU renderer: the scissor only when it cuts.
  if (bars) glEnable(GL_SCISSOR_TEST);
  glScissor(view.x, view.y, view.width, view.height);
  glViewport(view.x, view.y, view.width, view.height);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);

  DrawScene(world, view);
  DrawCanvas(world, view, realDt);
  batch_.Flush();
  stats_.batchDraws = batch_.drawCalls();

  meshes_.Collect(frame_);
  texts_.Collect(frame_);
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::DrawOverlay(const std::string& text, PixelRect view) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(view.x, view.y, view.width, view.height);
  glViewport(view.x, view.y, view.width, view.height);
  glDisable(GL_DEPTH_TEST);
  UseBlend(true);
  const int px = std::max(12, view.height / 60);
  const Texture& t = texts_.Get(text, px, true, "DejaVuSansMono", 0, frame_);
  if (t.id) {
    batch_.Begin(engine::Mat4::Ortho(0, static_cast<float>(view.width), 0,
                                     static_cast<float>(view.height), -1, 1));
    const float x0 = 8, y1 = static_cast<float>(view.height) - 8;
    const float x1 = x0 + t.width, y0 = y1 - t.height;
    batch_.SetTexture(textures_.White().id);
    const engine::Color shade{0, 0, 0, 0.55f};
    batch_.Quad(MakeVertex({x0 - 4, y0 - 4, 0}, {0, 0}, shade),
                MakeVertex({x1 + 4, y0 - 4, 0}, {1, 0}, shade),
                MakeVertex({x1 + 4, y1 + 4, 0}, {1, 1}, shade),
                MakeVertex({x0 - 4, y1 + 4, 0}, {0, 1}, shade));
    batch_.SetTexture(t.id);
    const engine::Color c{1, 1, 0.6f, 1};
    batch_.Quad(MakeVertex({x0, y0, 0}, {0, 0}, c), MakeVertex({x1, y0, 0}, {1, 0}, c),
                MakeVertex({x1, y1, 0}, {1, 1}, c), MakeVertex({x0, y1, 0}, {0, 1}, c));
    batch_.Flush();
  }
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace platform
