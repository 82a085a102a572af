#include "platform/quad_batch.h"

#include <cstddef>

#include "platform/gl_program.h"

namespace platform {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() {
  outColor = texture(uTex, vUV) * vColor;
  if (outColor.a <= 0.002) discard;
}
)";

}  // namespace

QuadBatch::QuadBatch() {
  program_ = BuildProgram(kVertex, kFragment, "batch");
  if (!program_) return;
  uMvp_ = glGetUniformLocation(program_, "uMvp");
  uTex_ = glGetUniformLocation(program_, "uTex");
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
  glBindVertexArray(0);
  vertices_.reserve(4096);
}

QuadBatch::~QuadBatch() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void QuadBatch::Begin(const engine::Mat4& mvp) {
  Flush();
  mvp_ = mvp;
}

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

void QuadBatch::Quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
                     const BatchVertex& d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void QuadBatch::Flush() {
  if (vertices_.empty() || !program_) {
    vertices_.clear();
    return;
  }
  glUseProgram(program_);
  glUniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp_.m);
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = vertices_.size() * sizeof(BatchVertex);
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  ++drawCalls_;
  triangles_ += static_cast<int>(vertices_.size() / 3);
  vertices_.clear();
}

}  // namespace platform
