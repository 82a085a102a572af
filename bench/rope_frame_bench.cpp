// One game frame of a busy board: N ropes, each wound around W pins, every rope moving, and
// one frame of a finger dragging a knob through the event system. The frame runs the whole
// main scene, so the time includes every rope's rebuild (winding, path, tube mesh, edge
// collider, obstacle and crossing checks) and whatever else a frame of play costs.
//
// Beside each figure stands its floor, measured in the same run and interleaved with it: a
// tight loop that produces the same path points, collider points and tube vertices straight
// into lists of the right size, with no queries at all. `x_floor` is the frame's time over
// the floor's. Heap allocations made during the measured frames are counted.
//
// `bench_rope_frame_bench --instructions=6x4` runs a fixed number of frames of each kind
// once, each counted apart when it runs under callgrind (bench/instructions).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/scene/main_scene.h"
#include "bench/alloc_counter.h"
#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/event_system.h"
#include "game/game_play.h"
#include "render/pipe_mesh_generator.h"
#include "rope/board_builder.h"
#include "rope/board_data.h"
#include "rope/rope3d.h"
#include "rope/stage.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr float kColumn = 3.0f;  // ropes this far apart never cross
constexpr float kSide = 0.9f;    // the knob passes the pins this far to either side
constexpr float kDt = 1.0f / 60.0f;
constexpr float kCircle = 0.15f;  // radius of the steady frames' knob circles

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Ropes in columns, each with a column of pins; obstacles stand between the columns so
// every obstacle cast has pieces to consider. Built in code: the big cases go past what a
// board file may hold.
board::BoardData BenchBoard(int ropes, int windings) {
  static const char* kColors[] = {"#E84A5F", "#F5A623", "#F8D640", "#4CC778", "#4682ED", "#9966DB"};
  board::BoardData d;
  d.name = "Bench";
  const float left = -kColumn * static_cast<float>(ropes - 1) / 2.0f;
  const float top = -3.0f + 2.0f * static_cast<float>(windings) + 1.5f;
  d.groundMin = {left - 3.5f, -6};
  d.groundMax = {-left + 3.5f, top + 1};
  for (int i = 0; i < ropes; ++i) {
    const float x = left + kColumn * static_cast<float>(i);
    board::HoleDef h;
    h.id = "h" + std::to_string(i);
    h.color = *engine::Color::FromHtml(kColors[i % 6]);
    h.start = {x, -5};
    h.knob = {x + kSide, -4.5f};
    h.socket = {x, top};
    h.moveSpeed = 30;
    for (int k = 0; k < windings; ++k) {
      board::PinDef p;
      p.id = "p" + std::to_string(i) + "_" + std::to_string(k);
      p.at = {x, -3.0f + 2.0f * static_cast<float>(k)};
      p.radius = 0.3f;
      h.pins.push_back(p);
    }
    d.holes.push_back(h);
    if (i + 1 < ropes) {
      board::ObstacleDef o;
      o.id = "o" + std::to_string(i);
      o.box = {{x + kColumn / 2, top / 2 - 2}, {0.4f, top + 2}, 0};
      d.obstacles.push_back(o);
    }
  }
  return d;
}

struct Board {
  engine::World world;
  board::BoardData data;
  app::MainScene scene;
  int ropes = 0, windings = 0;
  int frame = 0;

  Board(int ropeCount, int windingCount) : ropes(ropeCount), windings(windingCount) {
    engine::Prefs::Use(engine::PrefStore::Open(":memory:"));
    data = BenchBoard(ropes, windings);
    app::MainSceneOptions o;
    o.loadStage = [this](const std::string&, std::string*) { return board::BuildPrefab(data); };
    scene = app::BuildMainScene(o);
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  Rope3D* rope(int i) const { return GamePlay::Instance->Stage->Holes.at(i)->Rope; }
  float ColumnX(int i) const {
    return -kColumn * static_cast<float>(ropes - 1) / 2.0f + kColumn * static_cast<float>(i);
  }
  // Drags every knob at once toward its own point of `to(i)`, in finger-sized steps, one
  // step per frame, then lets the knobs settle.
  template <class To>
  void DragAllTo(To to) {
    for (int guard = 0; guard < 500; ++guard) {
      bool moved = false;
      for (int i = 0; i < ropes; ++i) {
        Rope3D* r = rope(i);
        Vec2 d = to(i) - r->MovePoint->position().xy();
        if (d.Length() < 1e-4f) continue;
        if (d.Length() > 0.08f) d = d.Normalized() * 0.08f;
        r->Move(d);
        moved = true;
      }
      if (!moved) break;
      Frames(1);
    }
    Frames(10);
  }
  // Zigzags every rope up its column, round one side of each pin and then the other.
  void WindAll() {
    for (int i = 0; i < ropes; ++i) rope(i)->StartMove();
    float side = kSide;
    DragAllTo([&](int i) { return Vec2{ColumnX(i) + side, -2}; });
    for (int k = 0; k < windings; ++k) {
      const float y = -2.0f + 2.0f * static_cast<float>(k);
      DragAllTo([&](int i) { return Vec2{ColumnX(i) - side, y}; });
      DragAllTo([&](int i) { return Vec2{ColumnX(i) - side, y + 2}; });
      side = -side;
    }
  }
  // Empty when every rope winds all of its pins.
  std::string WindingFault() const {
    for (int i = 0; i < ropes; ++i)
      if (static_cast<int>(rope(i)->PinRolls.size()) != windings)
        return "rope " + std::to_string(i) + " winds " + std::to_string(rope(i)->PinRolls.size()) +
               " pins";
    return {};
  }
  // Each knob circles a little beyond its last pin: each frame each rope is dragged one step
  // on, its last winding keeps turning and nothing unwinds.
  static Vec2 CircleStep(int frame) {
    const float a0 = static_cast<float>(frame) * 0.2f, a1 = a0 + 0.2f;
    return Vec2{std::cos(a1) - std::cos(a0), std::sin(a1) - std::sin(a0)} * kCircle;
  }
  void Step() {
    const Vec2 d = CircleStep(frame++);
    for (int i = 0; i < ropes; ++i) rope(i)->Move(d);
    world.Step(kDt);
  }
};

// The floor: what a rope frame must produce, made as directly as it can be. Each rope's last
// winding follows the knob round its circle (one tangent point a frame), then the path (the
// start, each winding's tangent points with an arc point every 30 degrees, the knob), the
// collider's copy of it and the tube's rings (as many vertices as the game's tube has, with
// normals and texture coordinates) are written into lists that already have their size.
class Floor {
 public:
  explicit Floor(const Board& b) {
    for (int i = 0; i < b.ropes; ++i) {
      const Rope3D* r = b.rope(i);
      RopeIn in;
      in.start = r->StartPos->position().xy();
      in.knob = r->transform()->position().xy();
      for (const PinRoll& w : r->PinRolls)
        in.windings.push_back({w.Pin->transform()->position().xy(), w.Pin->Radius(), w.StartTangent,
                               w.EndTangent, w.StartAngle, w.EndAngle});
      const int segments = r->Pipe->pipeSegments;
      const size_t tubeVertices = r->Pipe->pipeMesh()->vertices.size();
      in.rings = static_cast<int>(tubeVertices) / segments;
      in.radius = r->Pipe->pipeRadius;
      ropes_.push_back(in);
      pathPoints_ += r->Path().size();
      tubeVertices_ += tubeVertices;
      segments_ = segments;
    }
    for (int k = 0; k < segments_; ++k) {
      const float a = 6.2831855f * static_cast<float>(k) / static_cast<float>(segments_);
      ring_.push_back({std::cos(a), std::sin(a)});
      u_.push_back(static_cast<float>(k) / static_cast<float>(segments_));
    }
    path_.resize(pathPoints_ + 64);  // room for the arc that grows as the knob circles
    collider_.resize(path_.size());
    vertices_.resize(tubeVertices_);
    normals_.resize(tubeVertices_);
    uv_.resize(tubeVertices_);
  }
  size_t pathPoints() const { return pathPoints_; }
  size_t tubeVertices() const { return tubeVertices_; }

  void Step() {
    const Vec2 d = Board::CircleStep(frame_++);
    const float c30 = std::cos(0.5235988f), s30 = std::sin(0.5235988f);
    size_t p = 0, v = 0;
    for (RopeIn& r : ropes_) {
      r.knob = r.knob + d;
      const size_t first = p;
      path_[p++] = Vec3{r.start, 0};
      for (size_t k = 0; k < r.windings.size(); ++k) {
        Winding& w = r.windings[k];
        if (k + 1 == r.windings.size()) {
          // The last winding leaves its pin where the line from the knob touches it.
          const Vec2 out = r.knob - w.centre;
          const float len = out.Length();
          const float turn = std::acos(std::fmin(w.radius / len, 1.0f));
          const float c = std::cos(turn), s = std::sin(turn);
          const Vec2 u = out * (1.0f / len);
          w.endTangent = w.centre + Vec2{u.x * c - u.y * s, u.x * s + u.y * c} * w.radius;
        }
        path_[p++] = Vec3{w.startTangent, 0};
        const float sweep = w.endAngle - w.startAngle;
        const float sign = sweep > 0 ? 1.0f : -1.0f;
        Vec2 off = w.startTangent - w.centre;
        for (float a = 30; a <= std::fabs(sweep); a += 30) {
          off = {off.x * c30 - sign * off.y * s30, sign * off.x * s30 + off.y * c30};
          path_[p++] = Vec3{w.centre + off, 0};
        }
        path_[p++] = Vec3{w.endTangent, 0};
      }
      path_[p++] = Vec3{r.knob, 0};
      for (size_t i = first; i < p; ++i) collider_[i] = path_[i].xy();
      const size_t n = p - first;
      const float ringStep =
          static_cast<float>(n - 1) / static_cast<float>(std::max(r.rings - 1, 1));
      const float vStep = 1.0f / static_cast<float>(r.rings);
      for (int ring = 0; ring < r.rings; ++ring) {
        const size_t at = first + static_cast<size_t>(static_cast<float>(ring) * ringStep);
        const Vec3 a = path_[at > first ? at - 1 : at], b = path_[at + 1 < p ? at + 1 : at];
        const Vec2 dir = (b - a).xy().Normalized();
        const Vec3 side{-dir.y, dir.x, 0}, up{0, 0, 1};
        const float vCoord = static_cast<float>(ring) * vStep;
        const Vec3 centre = path_[at];
        for (int k = 0; k < segments_; ++k) {
          const Vec3 out = side * ring_[k].x + up * ring_[k].y;
          vertices_[v] = centre + out * r.radius;
          normals_[v] = out;
          uv_[v] = {u_[k], vCoord};
          ++v;
        }
      }
    }
    benchmark::DoNotOptimize(path_.data());
    benchmark::DoNotOptimize(collider_.data());
    benchmark::DoNotOptimize(vertices_.data());
    benchmark::DoNotOptimize(normals_.data());
    benchmark::DoNotOptimize(uv_.data());
    benchmark::ClobberMemory();
  }

 private:
  struct Winding {
    Vec2 centre;
    float radius;
    Vec2 startTangent, endTangent;
    float startAngle, endAngle;
  };
  struct RopeIn {
    Vec2 start, knob;
    std::vector<Winding> windings;
    int rings = 0;
    float radius = 0;
  };
  std::vector<RopeIn> ropes_;
  std::vector<Vec2> ring_;
  std::vector<float> u_;
  std::vector<Vec3> path_, vertices_, normals_;
  std::vector<Vec2> collider_, uv_;
  size_t pathPoints_ = 0, tubeVertices_ = 0;
  int segments_ = 8;
  int frame_ = 0;
};

// A finger on the first rope's knob, circling through the event system: the pointer event
// is hit-tested against the UI, reaches the gameplay controller, is cast onto the ground
// and moves the rope. Its floor is the same frame with the rope moved directly.
struct Drag {
  Board& b;
  Vec2 centre;  // screen pixels
  int frame = 0;

  explicit Drag(Board& board) : b(board) {
    const Vec3 knob = b.rope(0)->transform()->position();
    const Vec3 s = b.scene.camera->WorldToScreenPoint(knob);
    centre = {s.x, s.y};
    engine::EventSystem::QueuePointerDown(centre);
    b.Frames(1);
  }
  Vec2 At(int f) const {
    const float a = static_cast<float>(f) * 0.2f;
    return centre + Vec2{std::cos(a) - 1, std::sin(a)} * 12.0f;  // pixels
  }
  void Step() {
    engine::EventSystem::QueuePointerMove(At(++frame));
    b.world.Step(kDt);
  }
  // The same frame without the pointer: the rope is moved by what the finger would move it.
  void DirectStep() {
    b.rope(0)->Move(Board::CircleStep(frame++) * 0.5f);
    b.world.Step(kDt);
  }
};

// Runs `fn` under callgrind's counting (nothing without valgrind) and dumps the count with
// `label`, for bench/instructions.
template <class Fn>
void Counted(const char* label, Fn fn) {
  CALLGRIND_TOGGLE_COLLECT;
  fn();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(label);
}

void BM_RopeFrame(benchmark::State& state) {
  Board b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  b.WindAll();
  if (std::string fault = b.WindingFault(); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  for (int i = 0; i < 120; ++i) b.Step();  // warm up: lists and buffers reach their size
  Floor floor(b);
  for (int i = 0; i < 100; ++i) floor.Step();

  long allocations = 0;
  double frameSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    const long before = bench::g_allocations;
    const auto t0 = Clock::now();
    b.Step();
    const auto t1 = Clock::now();
    allocations += bench::g_allocations - before;
    floor.Step();  // a tight loop runs warm: only its second pass is timed
    const auto t2 = Clock::now();
    floor.Step();
    const auto t3 = Clock::now();
    frameSeconds += Seconds(t1 - t0);
    floorSeconds += Seconds(t3 - t2);
    state.SetIterationTime(Seconds(t1 - t0));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_us"] = floorSeconds / n * 1e6;
  state.counters["x_floor"] = floorSeconds > 0 ? frameSeconds / floorSeconds : 0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["path_points"] = static_cast<double>(floor.pathPoints());
  state.counters["tube_vertices"] = static_cast<double>(floor.tubeVertices());
}
BENCHMARK(BM_RopeFrame)
    ->ArgNames({"ropes", "windings"})
    ->Args({6, 4})
    ->Args({12, 4})
    ->Args({24, 4})
    ->Args({6, 16})
    ->Args({24, 16})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_DragFrame(benchmark::State& state) {
  Board b(6, 4);
  b.WindAll();
  Drag drag(b);
  for (int i = 0; i < 60; ++i) drag.Step();
  for (int i = 0; i < 60; ++i) drag.DirectStep();
  double frameSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    drag.Step();
    const auto t1 = Clock::now();
    drag.DirectStep();
    const auto t2 = Clock::now();
    frameSeconds += Seconds(t1 - t0);
    floorSeconds += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t1 - t0));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["direct_us"] = floorSeconds / n * 1e6;
  state.counters["x_direct"] = floorSeconds > 0 ? frameSeconds / floorSeconds : 0;
}
BENCHMARK(BM_DragFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --instructions=RxW: a fixed run for callgrind (bench/instructions).
int CountInstructions(const char* size) {
  int ropes = 0, windings = 0;
  if (std::sscanf(size, "%dx%d", &ropes, &windings) != 2 || ropes < 1 || windings < 1) {
    std::fprintf(stderr, "--instructions wants ROPESxWINDINGS, not %s\n", size);
    return 2;
  }
  constexpr int kFrames = 50;
  Board b(ropes, windings);
  b.WindAll();
  if (std::string fault = b.WindingFault(); !fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    return 1;
  }
  for (int i = 0; i < 60; ++i) b.Step();
  Floor floor(b);
  for (int i = 0; i < 60; ++i) floor.Step();
  CALLGRIND_START_INSTRUMENTATION;
  Counted("rope_frame", [&] {
    for (int i = 0; i < kFrames; ++i) b.Step();
  });
  Counted("floor", [&] {
    for (int i = 0; i < kFrames; ++i) floor.Step();
  });
  Drag drag(b);
  for (int i = 0; i < 30; ++i) drag.Step();
  Counted("drag_frame", [&] {
    for (int i = 0; i < kFrames; ++i) drag.Step();
  });
  Counted("direct", [&] {
    for (int i = 0; i < kFrames; ++i) drag.DirectStep();
  });
  std::printf("frames %d\n", kFrames);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--instructions=", 15) == 0) return CountInstructions(argv[i] + 15);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
