#include "platform/renderer.h"

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "platform/frame_target.h"
#include "platform/mesh_shader.h"

namespace platform {

Renderer::MeshProgram Renderer::LoadMeshProgram(bool perVertex, bool textured) {
  MeshProgram p;
  p.tried = true;
  p.id = BuildMeshProgram(perVertex, textured);
  if (!p.id) return p;
  auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.model = loc("uModel");
  p.viewProj = loc("uViewProj");
  p.normalMat = loc("uNormalMat");
  p.color = loc("uColor");
  p.emission = loc("uEmission");
  p.toLight = loc("uToLight");
  p.lightColor = loc("uLightColor");
  p.ambient = loc("uAmbient");
  p.specular = loc("uSpecular");
  p.shininess = loc("uShininess");
  p.cameraPos = loc("uCameraPos");
  p.tex = loc("uTex");
  return p;
}

Renderer::Renderer() {
  // One variant now, so a shader that does not build is known at once; the others are
  // built when a material first asks for them (each costs start-up time).
  Program(false, false);
}

const Renderer::MeshProgram& Renderer::Program(bool perVertex, bool textured) {
  MeshProgram& p = programs_[perVertex][textured];
  if (!p.tried) p = LoadMeshProgram(perVertex, textured);
  return p;
}

Renderer::~Renderer() {
  for (auto& row : programs_)
    for (MeshProgram& p : row)
      if (p.id) glDeleteProgram(p.id);
}

bool Renderer::ok() const {
  return programs_[0][0].id && batch_.ok() && edges_.ok();
}

engine::Mat4 Renderer::Jittered(const engine::Mat4& projection, PixelRect view) const {
  if (jitter == engine::Vec2{}) return projection;
  // A shift in clip space, scaled by w so it is the same number of pixels at any depth.
  engine::Mat4 shift;
  shift.at(0, 3) = 2.0f * jitter.x / static_cast<float>(std::max(view.width, 1));
  shift.at(1, 3) = 2.0f * jitter.y / static_cast<float>(std::max(view.height, 1));
  return shift * projection;
}

void Renderer::UseBlend(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

void Renderer::Draw(engine::World& world, PixelRect view, FrameTarget& target, float realDt) {
  const int fbWidth = target.width(), fbHeight = target.height();
  smoothUi_ = edgeSmoothing && target.samples() == 0;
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
  const engine::Camera* camera = engine::Camera::Main();
  const bool keepColour = camera && camera->clearFlags == engine::CameraClearFlags::Depth;
  glClear(keepColour ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);

  DrawScene(world, view, target);
  DrawCanvas(world, view, realDt);
  batch_.Flush();
  stats_.batchDraws = batch_.drawCalls();
  stats_.triangles += batch_.triangles();
  stats_.triangles += batch_.triangles();

  meshes_.Collect(frame_);
  edges_.Collect(frame_);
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
  const Texture& t = texts_.Get(text, px, true, "DejaVu Sans Mono", 0, frame_);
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
