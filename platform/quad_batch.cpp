/*
 * Gathers textured, coloured triangles in memory and draws them in one call for as long as the
 * matrix, texture and pixel origin stay the same. A setter that changes one of these first draws
 * what is waiting, so triangles appear in the order given and with the state they were added
 * under. The last batch needs a closing Flush, as the destructor drops what is left.
 */
#include "platform/quad_batch.h"

#include <cstddef>

#include "platform/gl_program.h"

namespace platform {

namespace {

// The coverage rectangle is flat, taken from one vertex of the triangle, so all three should carry
// the same one.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aCover;
uniform mat4 uMvp;
out vec2 vUV;
out vec4 vColor;
flat out vec4 vCover;
void main() {
  vUV = aUV;
  vColor = aColor;
  vCover = aCover;
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// A pixel spans half a unit either side of its centre, and its overlap with the rectangle on each
// axis scales alpha. With a left edge at 10.25, the pixel centred on 10.5 has 0.75 of its width
// inside. A rectangle whose right is not past its left, such as all zeros, turns this off.
const char* kFragment = R"(
in vec2 vUV;
in vec4 vColor;
flat in vec4 vCover;
uniform sampler2D uTex;
uniform vec2 uPixelOrigin;
out vec4 outColor;
void main() {
  outColor = texture(uTex, vUV) * vColor;
  // The share of the pixel inside the coverage rectangle, when there is one.
  if (vCover.z > vCover.x) {
    vec2 p = gl_FragCoord.xy - uPixelOrigin;
    vec2 inside = clamp(min(p + 0.5, vCover.zw) - max(p - 0.5, vCover.xy), 0.0, 1.0);
    outColor.a *= inside.x * inside.y;
  }
  if (outColor.a <= 0.002) discard;
}
)";

}  // namespace

QuadBatch::QuadBatch() {
  program_ = BuildProgram(kVertex, kFragment, "batch");
  // Without a program no buffers are made, and Flush then throws the gathered triangles away, so
  // callers can go on drawing.
  if (!program_) return;
  uMvp_ = glGetUniformLocation(program_, "uMvp");
  uTex_ = glGetUniformLocation(program_, "uTex");
  uPixelOrigin_ = glGetUniformLocation(program_, "uPixelOrigin");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(BatchVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(BatchVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(BatchVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(BatchVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(BatchVertex, coverX0)));
  glBindVertexArray(0);
  vertices_.reserve(4096);
}

QuadBatch::~QuadBatch() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

// The texture and pixel origin carry over from before; this sets the matrix alone.
void QuadBatch::Begin(const engine::Mat4& mvp) {
  Flush();
  mvp_ = mvp;
}

void QuadBatch::SetPixelOrigin(engine::Vec2 origin) {
  if (origin == pixelOrigin_) return;
  Flush();
  pixelOrigin_ = origin;
}

// Setting the texture already in use must not flush, or each sprite sharing it would cost its own
// draw call.
void QuadBatch::SetTexture(GLuint texture) {
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
}

void QuadBatch::Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
}

// Corners go round the outline, since both triangles share the diagonal from a to c.
void QuadBatch::Quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
                     const BatchVertex& d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

// The range must lie within the recording's runs. Neighbouring runs with the same texture join
// into one draw call, and the last stays waiting until the next flush. The matrix is the current
// one, not one from the recording.
void QuadBatch::Draw(const BatchRecording& r, size_t firstRun, size_t runCount) {
  for (size_t i = firstRun; i < firstRun + runCount; ++i) {
    const BatchRecording::Run& run = r.runs[i];
    SetTexture(run.texture);
    vertices_.insert(vertices_.end(), r.vertices.begin() + run.first,
                     r.vertices.begin() + run.first + run.count);
  }
}

// Blending, depth and scissor are not set here, so the batch has to be flushed before they change,
// or waiting triangles are drawn under the new state.
void QuadBatch::Flush() {
  if (vertices_.empty() || !program_) {
    vertices_.clear();
    return;
  }
  glUseProgram(program_);
  glUniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp_.m);
  // The sampler reads unit 0, the unit the texture is bound to below.
  glUniform1i(uTex_, 0);
  glUniform2f(uPixelOrigin_, pixelOrigin_.x, pixelOrigin_.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = vertices_.size() * sizeof(BatchVertex);
  // Twice the need is allocated, so a batch of 300 vertices leaves room for one of 600.
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  ++drawCalls_;
  triangles_ += static_cast<int>(vertices_.size() / 3);
  // Clearing keeps the vector's memory, so the next batch fills it without allocating until it
  // outgrows it.
  vertices_.clear();
}

}  // namespace platform
