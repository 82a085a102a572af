/*
 * Draws two kinds of bare frame, a clear alone or a clear plus a set number of triangles, in a
 * hidden window with its own OpenGL context. Open makes the window, the context, the program, the
 * vertex array and, unless asked for kWindow, a frame target; the destructor takes them down in
 * the reverse sense. Empty and Cover make the context current for the length of the call, bind the
 * buffer, clear, draw and end in Finish, which resolves, swaps and waits for the GPU. The
 * triangles stay in one vertex buffer, refilled when the count changes.
 */
#include "platform/floor_frames.h"

#include <SDL2/SDL.h>
#include "platform/gl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log/launch_trace.h"
#include "platform/frame_target.h"
#include "platform/gl_program.h"

namespace platform {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); }
)";
const char* kFragment = R"(
out vec4 outColor;
void main() { outColor = vec4(0.9, 0.85, 0.8, 1.0); }
)";

// Makes one context current for a scope and puts back whichever was current before.
class CurrentContext {
 public:
  // The members are initialised before the body runs, so they hold the caller's window and
  // context, not the ones made current here.
  CurrentContext(SDL_Window* w, void* c)
      : window_(SDL_GL_GetCurrentWindow()), context_(SDL_GL_GetCurrentContext()) {
    SDL_GL_MakeCurrent(w, static_cast<SDL_GLContext>(c));
  }
  ~CurrentContext() {
    if (context_) SDL_GL_MakeCurrent(window_, context_);
  }
  CurrentContext(const CurrentContext&) = delete;
  CurrentContext& operator=(const CurrentContext&) = delete;

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
};

// Exactly `triangles` triangles tiling clip space's [-1, 1] square once: rows of equal
// cells, two triangles a cell, and a cell of three when the count is odd.
std::vector<float> Tiling(int triangles, int width, int height) {
  // A rectangle takes at least two triangles; Cover puts the same floor under its vertex count.
  triangles = std::max(triangles, 2);
  const int cells = triangles / 2;
  const bool odd = triangles % 2 != 0;
  // Picks the row count that makes cells nearly square in pixels. For 100 triangles at 1080 x 1920
  // there are 50 cells, and sqrt(50 * 1920 / 1080) = 9.4 gives 9 rows. The upper bound keeps at
  // least one cell in each row.
  const int rows = std::clamp(
      static_cast<int>(std::lround(std::sqrt(cells * static_cast<double>(height) / width))), 1,
      cells);
  std::vector<float> v;
  v.reserve(static_cast<size_t>(triangles) * 6);
  auto tri = [&](float ax, float ay, float bx, float by, float cx, float cy) {
    v.insert(v.end(), {ax, ay, bx, by, cx, cy});
  };
  int placed = 0;
  for (int r = 0; r < rows; ++r) {
    // The remainder goes to the first rows, one cell each: 50 cells in 9 rows make five rows of 6
    // and four of 5.
    const int inRow = cells / rows + (r < cells % rows ? 1 : 0);
    const float y0 = -1 + 2.0f * r / rows, y1 = -1 + 2.0f * (r + 1) / rows;
    for (int c = 0; c < inRow; ++c, ++placed) {
      const float x0 = -1 + 2.0f * c / inRow, x1 = -1 + 2.0f * (c + 1) / inRow;
      // This cell ends at the view's right border, so the fan's extra corner at half height
      // touches no neighbouring cell. Seven triangles make three cells of 2, 2 and 3.
      if (odd && placed == cells - 1) {  // the last cell: a fan of three
        const float ym = (y0 + y1) / 2;
        tri(x0, y0, x1, y0, x1, ym);
        tri(x0, y0, x1, ym, x1, y1);
        tri(x0, y0, x1, y1, x0, y1);
      } else {
        tri(x0, y0, x1, y0, x1, y1);
        tri(x0, y0, x1, y1, x0, y1);
      }
    }
  }
  return v;
}

}  // namespace

std::unique_ptr<FloorFrames> FloorFrames::Open(int width, int height, int samples,
                                               std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why + ": " + SDL_GetError();
    return nullptr;
  };
  engine::LaunchTrace::Mark("open: begin");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
  engine::LaunchTrace::Mark("open: SDL video started");
  // From here an early return destroys `f`, whose destructor frees what was made so far and gives
  // SDL video back.
  std::unique_ptr<FloorFrames> f(new FloorFrames());
  f->width_ = std::max(width, 1);
  f->height_ = std::max(height, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // With a frame target the depth buffer is the target's own, so the window asks for none.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, samples == kWindow ? 24 : 0);
  f->window_ = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                f->width_, f->height_, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!f->window_) return fail("cannot open the floor's window");
  engine::LaunchTrace::Mark("open: window made");
  // Creating a context also makes it current, so the caller's is noted first and put back even
  // when creation failed.
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  f->context_ = SDL_GL_CreateContext(f->window_);
  if (previous) SDL_GL_MakeCurrent(previousWindow, previous);
  if (!f->context_) return fail("no OpenGL 3.3 core context for the floor");
  engine::LaunchTrace::Mark("open: context made");
  CurrentContext use(f->window_, f->context_);
  f->program_ = BuildProgram(kVertex, kFragment, "floor");
  if (!f->program_) return fail("the floor's shader did not build");
  glGenVertexArrays(1, &f->vao_);
  glGenBuffers(1, &f->vbo_);
  glBindVertexArray(f->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, f->vbo_);
  glEnableVertexAttribArray(0);
  // The vertex array remembers this buffer by name, so Build can refill it later without
  // describing the layout again.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  // A null `target_` is what tells Bind and Finish to use the window's own buffers.
  if (samples == kWindow) return f;
  f->target_ = std::make_unique<FrameTarget>();
  if (!f->target_->Resize(f->width_, f->height_, samples)) {
    f->target_.reset();
    return fail("cannot allocate the floor's frame buffers");
  }
  return f;
}

FloorFrames::~FloorFrames() {
  if (context_) {
    {
      CurrentContext use(window_, context_);
      // Reset by hand while the context is current: left to the member's own destruction, it would
      // delete its OpenGL objects after the context had gone.
      target_.reset();
      if (vbo_) glDeleteBuffers(1, &vbo_);
      if (vao_) glDeleteVertexArrays(1, &vao_);
      if (program_) glDeleteProgram(program_);
    }
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void FloorFrames::Build(int triangles) {
  // The size is fixed in Open, so the count alone decides the tiling.
  if (triangles == triangles_) return;
  triangles_ = triangles;
  const std::vector<float> v = Tiling(triangles, width_, height_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
               GL_STATIC_DRAW);
}

void FloorFrames::Bind() {
  if (target_)
    target_->Bind();
  else
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FloorFrames::Finish() {
  engine::LaunchTrace::Mark("frame: drawn");
  if (target_) target_->Resolve(true);
  SDL_GL_SwapWindow(window_);
  engine::LaunchTrace::Mark("frame: handed over");
  // The swap may return before the GPU is done; waiting here puts the remaining work inside this
  // frame's time.
  glFinish();
  engine::LaunchTrace::Mark("frame: finished");
}

void FloorFrames::Empty() {
  CurrentContext use(window_, context_);
  Bind();
  glViewport(0, 0, width_, height_);
  glClearColor(0.1f, 0.11f, 0.14f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Finish();
}

void FloorFrames::Cover(int triangles) {
  CurrentContext use(window_, context_);
  Build(triangles);
  Bind();
  glViewport(0, 0, width_, height_);
  glClearColor(0.1f, 0.11f, 0.14f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glUseProgram(program_);
  glBindVertexArray(vao_);
  // `triangles_` holds the count asked for, not the raised one: Cover(1) draws 6 vertices, the two
  // triangles Tiling made.
  glDrawArrays(GL_TRIANGLES, 0, 3 * std::max(triangles_, 2));
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
  Finish();
}

}  // namespace platform
