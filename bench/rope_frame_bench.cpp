// One game frame of a busy board: six ropes, each wound around four pins, every rope moving.
// The frame runs the whole main scene, so the time includes every rope's rebuild (winding,
// path, tube mesh, edge collider, obstacle and crossing checks) and whatever else a frame of
// play costs. Heap allocations made during the measured frames are counted by replacing the
// global operator new; a steady frame should make none.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/scene/main_scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/game_play.h"
#include "rope/board_builder.h"
#include "rope/board_data.h"
#include "rope/rope3d.h"
#include "rope/stage.h"

namespace {
long g_allocations = 0;
}  // namespace

// The replacements below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counting allocator: every C++ heap allocation of the program goes through these.
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
  ++g_allocations;
  std::size_t al = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return operator new(n, a);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

namespace {

using engine::Vec2;

constexpr int kRopes = 6;
constexpr int kPinsPerRope = 4;
constexpr float kColumn = 3.0f;  // ropes this far apart never cross
constexpr float kSide = 0.9f;    // the knob passes the pins this far to either side
constexpr float kDt = 1.0f / 60.0f;

float ColumnX(int i) {
  return -kColumn * (kRopes - 1) / 2.0f + kColumn * static_cast<float>(i);
}

// Each rope has a column of four pins; obstacles stand between the columns so every
// obstacle cast has pieces to consider.
std::string BoardJson() {
  static const char* kColors[] = {"#E84A5F", "#F5A623", "#F8D640", "#4CC778", "#4682ED", "#9966DB"};
  std::string holes, obstacles;
  char buf[512];
  for (int i = 0; i < kRopes; ++i) {
    float x = ColumnX(i);
    std::string pins;
    for (int k = 0; k < kPinsPerRope; ++k) {
      std::snprintf(buf, sizeof buf, R"(%s{"id": "p%d_%d", "at": [%g, %g], "radius": 0.3})",
                    k ? ", " : "", i, k, x, -3.0 + 2.0 * k);
      pins += buf;
    }
    std::snprintf(buf, sizeof buf,
                  R"(%s{"id": "h%d", "color": "%s", "start": [%g, -5], "knob": [%g, -4.5],
                      "socket": [%g, 6.5], "moveSpeed": 30, "pins": [%s]})",
                  i ? ", " : "", i, kColors[i], x, x + kSide, x, pins.c_str());
    holes += buf;
    if (i + 1 < kRopes) {
      std::snprintf(buf, sizeof buf,
                    R"(%s{"id": "o%d", "box": {"center": [%g, 0], "size": [0.4, 6]}})",
                    i ? ", " : "", i, x + kColumn / 2);
      obstacles += buf;
    }
  }
  return R"({"format": "windlass-board/1", "name": "Bench", "ground": {"min": [-9.5, -6],
             "max": [9.5, 7.5]}, "obstacles": [)" +
         obstacles + R"(], "holes": [)" + holes + "]}";
}

struct Board {
  engine::World world;
  board::BoardData data;
  app::MainScene scene;

  Board() {
    engine::Prefs::Use(engine::PrefStore::Open(":memory:"));
    std::string error;
    auto parsed = board::ParseBoard(BoardJson(), "bench.json", &error);
    if (!parsed) {
      std::fprintf(stderr, "bench board refused: %s\n", error.c_str());
      std::abort();
    }
    data = *parsed;
    app::MainSceneOptions o;
    o.loadStage = [this](const std::string&, std::string*) { return board::BuildPrefab(data); };
    scene = app::BuildMainScene(o);
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  Rope3D* rope(int i) const { return GamePlay::Instance->Stage->Holes.at(i)->Rope; }
  // Drags one knob through `to` in finger-sized steps, one per frame.
  void DragTo(Rope3D* r, Vec2 to) {
    for (int guard = 0; guard < 500; ++guard) {
      Vec2 d = to - r->MovePoint->position().xy();
      if (d.Length() < 1e-4f) break;
      if (d.Length() > 0.08f) d = d.Normalized() * 0.08f;
      r->Move(d);
      Frames(1);
    }
    Frames(10);
  }
  // Zigzags every rope up its column, round one side of each pin and then the other.
  void WindAll() {
    for (int i = 0; i < kRopes; ++i) {
      float x = ColumnX(i);
      Rope3D* r = rope(i);
      r->StartMove();
      float side = kSide;
      DragTo(r, {x + side, -2});
      for (int k = 0; k < kPinsPerRope; ++k) {
        float y = -2.0f + 2.0f * static_cast<float>(k);
        DragTo(r, {x - side, y});
        DragTo(r, {x - side, y + 2});
        side = -side;
      }
    }
  }
};

void BM_RopeFrame(benchmark::State& state) {
  Board b;
  b.WindAll();
  for (int i = 0; i < kRopes; ++i)
    if (b.rope(i)->PinRolls.size() != kPinsPerRope) {
      state.SkipWithError(("rope " + std::to_string(i) + " winds " +
                           std::to_string(b.rope(i)->PinRolls.size()) + " pins")
                              .c_str());
      return;
    }
  // Every knob circles a little beyond its last pin: each frame each rope is dragged one
  // step on, its last winding keeps turning and nothing unwinds.
  const float radius = 0.15f;
  int frame = 0;
  auto step = [&] {
    float a0 = static_cast<float>(frame) * 0.2f, a1 = a0 + 0.2f;
    Vec2 d = Vec2{std::cos(a1) - std::cos(a0), std::sin(a1) - std::sin(a0)} * radius;
    for (int i = 0; i < kRopes; ++i) b.rope(i)->Move(d);
    b.world.Step(kDt);
    ++frame;
  };
  for (int i = 0; i < 120; ++i) step();  // warm up: lists and buffers reach their size

  long allocations = 0;
  for (auto _ : state) {
    long before = g_allocations;
    step();
    allocations += g_allocations - before;
  }
  int windings = 0;
  for (int i = 0; i < kRopes; ++i) windings += static_cast<int>(b.rope(i)->PinRolls.size());
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["windings"] = windings;
  state.counters["ropes"] = kRopes;
}
BENCHMARK(BM_RopeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
