#include "platform/edge_pass.h"

#include <cstddef>

#include "platform/gl_program.h"

namespace platform {

namespace {

using engine::Vec3;

// Faces meeting at a sharper angle than this are drawn apart by the lighting anyway.
constexpr float kCreaseDegrees = 25.0f;

// Lines are pulled this far toward the eye (world units), so an edge wins the depth test
// against the surface it lies on but not against anything standing in front of it.
const char* kVertex = R"(
layout(location = 0) in vec3 aAt;
layout(location = 1) in vec3 aOther;
layout(location = 2) in vec3 aFace1;
layout(location = 3) in vec3 aFace2;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec4 uView;  // x, y, width, height in framebuffer pixels
// The same outputs, of the same kinds and in the same order, as the batch shader's: Mesa's
// software renderer builds the code that sets up a primitive's inputs once per layout, and
// that build is not kept between launches (milliseconds of the first frame for each).
out vec2 vOnLine;  // this end, in framebuffer pixels: across the line, a point on it
out vec4 vFaces;   // both faces' far corners in framebuffer pixels, alike at both ends
flat out vec4 vLine;  // both ends in framebuffer pixels
vec4 Clip(vec3 p) {
  vec3 toEye = uEye - p;
  float len = length(toEye);
  return uViewProj * vec4(p + (len > 0.0 ? toEye / len * 0.03 : vec3(0.0)), 1.0);
}
vec2 Pixels(vec4 c) {
  return (c.xy / max(c.w, 1e-6) * 0.5 + 0.5) * uView.zw + uView.xy;
}
void main() {
  vec4 at = Clip(aAt), other = Clip(aOther);
  gl_Position = at;
  vec2 here = Pixels(at), there = Pixels(other);
  vOnLine = here;
  vLine = vec4(here, there);
  // A corner behind the eye has no place in the picture: that face counts as reaching far
  // (a point on the line; the middle, so that both ends give the same).
  vec4 f1 = Clip(aFace1), f2 = Clip(aFace2);
  vec2 middle = (here + there) * 0.5;
  vFaces = vec4(f1.w > 0.0 ? Pixels(f1) : middle, f2.w > 0.0 ? Pixels(f2) : middle);
}
)";

// The pixel's centre lies on one side of the edge; the shader counts how many of 16 points
// on a 4 x 4 grid inside the pixel lie on the other side, and mixes in that share of the
// pixel one step across the edge along the line's minor axis, which shows what lies there.
// Counting points rather than taking the exact area is what a picture drawn at 4x size and
// averaged sees of a lone edge, so on long straight sides the share moves in quarter steps
// as it does there. Where the face beyond a crease ends short of the pixel across (a wall's
// side seen nearly edge-on at its foot), that pixel shows what lies past the face, so only
// the points past the face take it; the points on the face keep the pixel's own colour,
// the nearest known.
const char* kFragment = R"(
in vec2 vOnLine;
in vec4 vFaces;
flat in vec4 vLine;
uniform sampler2D uColour;
out vec4 outColor;
const vec4 kGrid = vec4(-3.0, -1.0, 1.0, 3.0) / 8.0;  // sample offsets from the centre
void main() {
  vec2 a = vOnLine, d = vLine.zw - vLine.xy;
  float len = length(d);
  if (len < 1e-3) discard;
  vec2 n = vec2(-d.y, d.x) / len;
  vec2 p = gl_FragCoord.xy;
  float dist = dot(a - p, n);  // signed, from the centre to the line
  float t = abs(dist);
  float big = max(abs(n.x), abs(n.y)), small = min(abs(n.x), abs(n.y));
  if (t >= 0.5 * (big + small)) discard;
  ivec2 across = abs(d.x) >= abs(d.y) ? ivec2(0, dist * n.y > 0.0 ? 1 : -1)
                                      : ivec2(dist * n.x > 0.0 ? 1 : -1, 0);
  // The far side is the side of the pixel across; a point on the line counts as near.
  float far = dist - dot(vec2(across), n) > 0.0 ? 1.0 : -1.0;
  // Distances past the line, toward the far side: the pixel across's centre, the far face's.
  float next = (dist - dot(vec2(across), n)) * far;
  float reach = max(max(dot(a - vFaces.xy, n) * far, dot(a - vFaces.zw, n) * far), 0.0);
  float from = reach < next ? reach : 0.0;
  vec4 rowX = (dist - n.x * kGrid) * far;
  float count = 0.0;
  for (int j = 0; j < 4; ++j)
    count += dot(vec4(greaterThan(rowX - n.y * kGrid[j] * far, vec4(from))), vec4(1.0));
  ivec2 at = ivec2(p);
  ivec2 last = textureSize(uColour, 0) - 1;
  vec4 self = texelFetch(uColour, at, 0);
  vec4 other = texelFetch(uColour, clamp(at + across, ivec2(0), last), 0);
  outColor = mix(self, other, count / 16.0);
}
)";

}  // namespace

EdgePass::EdgePass() {
  program_ = BuildProgram(kVertex, kFragment, "edge pass");
  if (!program_) return;
  uViewProj_ = glGetUniformLocation(program_, "uViewProj");
  uEye_ = glGetUniformLocation(program_, "uEye");
  uView_ = glGetUniformLocation(program_, "uView");
  uColour_ = glGetUniformLocation(program_, "uColour");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t fields[] = {offsetof(Vertex, at), offsetof(Vertex, other), offsetof(Vertex, face1),
                           offsetof(Vertex, face2)};
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(fields[i]));
  }
  glBindVertexArray(0);
}

EdgePass::~EdgePass() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void EdgePass::Begin(Vec3 eye, int64_t frame) {
  vertices_.clear();
  uploaded_ = false;
  eye_ = eye;
  frame_ = frame;
}

void EdgePass::Line(Vec3 a, Vec3 b) {
  Line(a, b, a, a);
}

void EdgePass::Line(Vec3 a, Vec3 b, Vec3 face1, Vec3 face2) {
  vertices_.push_back({a, b, face1, face2});
  vertices_.push_back({b, a, face1, face2});
}

EdgePass::Range EdgePass::Add(const engine::MeshRef& mesh, const engine::Mat4& model) {
  const auto first = static_cast<uint32_t>(vertices_.size());
  if (!mesh) return {first, 0};
  uploaded_ = false;
  Cached& c = cache_[mesh.get()];
  // Same address, another mesh (the old one was freed): its edges are not these.
  if (c.built && (c.owner.lock() != mesh || c.version != mesh->version())) c.built = false;
  c.owner = mesh;
  c.lastUsed = frame_;
  if (!c.built) {
    engine::FindMeshEdges(*mesh, kCreaseDegrees, c.edges, scratch_);
    c.version = mesh->version();
    c.built = true;
  }
  const std::vector<Vec3>& v = mesh->vertices;
  // Facing is tested where the mesh lives: the eye taken into its space keeps every
  // face's side of it (an affine map keeps sides, and a mirror flips both faces alike).
  const Vec3 eye = model.Inverse().MultiplyPoint(eye_);
  for (const auto& e : c.edges.hard) {
    // A crease between two faces both turned away (under a piece, behind a wall) is hidden.
    bool both = false;
    if (e.sides) {
      const Vec3 toEye = eye - v[e.a];
      const bool toward1 = Vec3::Dot(e.n1, toEye) > 0, toward2 = Vec3::Dot(e.n2, toEye) > 0;
      if (!toward1 && !toward2) continue;
      both = toward1 && toward2;
    }
    const Vec3 a = model.MultiplyPoint(v[e.a]), b = model.MultiplyPoint(v[e.b]);
    // Seen on both sides: the far face is the one across the line in the picture.
    if (both)
      Line(a, b, model.MultiplyPoint(v[e.c1]), model.MultiplyPoint(v[e.c2]));
    else
      Line(a, b);
  }
  for (const auto& f : c.edges.folds) {
    const Vec3 toEye = eye - v[f.a];
    if ((Vec3::Dot(f.n1, toEye) > 0) != (Vec3::Dot(f.n2, toEye) > 0))
      Line(model.MultiplyPoint(v[f.a]), model.MultiplyPoint(v[f.b]));
  }
  return {first, static_cast<uint32_t>(vertices_.size()) - first};
}

void EdgePass::Draw(GLuint colour, const engine::Mat4& viewProj, PixelRect view,
                    const std::vector<Range>& runs) {
  if (!program_ || vertices_.empty() || runs.empty()) return;
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
  glUniform3f(uEye_, eye_.x, eye_.y, eye_.z);
  glUniform4f(uView_, static_cast<float>(view.x), static_cast<float>(view.y),
              static_cast<float>(view.width), static_cast<float>(view.height));
  glUniform1i(uColour_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Once a frame, however many parts of the view draw them.
  if (!uploaded_) {
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
      capacity_ = bytes * 2;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    uploaded_ = true;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  for (size_t i = 0; i < runs.size();) {
    const uint32_t first = runs[i].first;
    uint32_t end = first + runs[i].count;
    for (++i; i < runs.size() && runs[i].first == end; ++i) end += runs[i].count;
    if (end > first)
      glDrawArrays(GL_LINES, static_cast<GLint>(first), static_cast<GLsizei>(end - first));
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void EdgePass::Collect(int64_t frame, int64_t keepFrames) {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.owner.expired() || frame - it->second.lastUsed > keepFrames)
      it = cache_.erase(it);
    else
      ++it;
  }
}

}  // namespace platform
