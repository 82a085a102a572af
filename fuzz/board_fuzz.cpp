// Board files: any bytes either parse into a board that keeps every limit the parser
// promises, or are refused with a message that names the file. An accepted board is built
// and run for a frame, and at no moment may that hold more than kMostBuildBytes.
#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "rope/board_builder.h"
#include "rope/board_data.h"
#include "rope/register.h"

namespace {

// Limits the growth during one build, not the whole heap: Build subtracts the bytes that were live
// before it.
constexpr size_t kMostBuildBytes = size_t{100} << 20;

// The heap's peak while `tracking`, from the sanitizer's own count of live bytes.
std::atomic<bool> tracking{false};
std::atomic<size_t> peak{0};

// Runs inside every allocation of the process, on whichever thread makes it, so it must not
// allocate. When another thread raises the peak first, the failed exchange reloads `seen`, and the
// loop ends once the stored peak is at least `now`.
void OnMalloc(const volatile void*, size_t) {
  if (!tracking.load(std::memory_order_relaxed)) return;
  const size_t now = __sanitizer_get_current_allocated_bytes();
  size_t seen = peak.load(std::memory_order_relaxed);
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
}
// A free cannot raise the peak, but the hooks are installed as a pair.
void OnFree(const volatile void*) {}

// The abort is what makes the fuzzer keep the input as a crash.
void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "board invariant broken: %s\n", what);
  std::abort();
}

void RequireCoord(engine::Vec2 p) {
  Require(std::isfinite(p.x) && std::isfinite(p.y), "finite point");
  Require(std::fabs(p.x) <= board::Limits::kMaxCoord && std::fabs(p.y) <= board::Limits::kMaxCoord,
          "point inside the coordinate limit");
}

void RequirePin(const board::PinDef& p, std::set<std::string>& ids) {
  RequireCoord(p.at);
  Require(p.radius > 0 && std::isfinite(p.radius), "positive pin radius");
  Require(ids.insert(p.id).second, "unique ids");
}

// Checks the parsed board against the parser's limits, without building anything. Build relies on
// it having run first, so that a broken limit is reported by name and not as a failure inside the
// build.
void Check(const board::BoardData& b) {
  using L = board::Limits;
  RequireCoord(b.groundMin);
  RequireCoord(b.groundMax);
  Require(b.groundMin.x < b.groundMax.x && b.groundMin.y < b.groundMax.y, "ground ordered");
  Require(b.walls.size() <= L::kMaxPieces && b.obstacles.size() <= L::kMaxPieces, "piece count");
  for (const auto& w : b.walls) {
    if (w.isBox) {
      RequireCoord(w.box.center);
      Require(w.box.size.x > 0 && w.box.size.y > 0, "positive wall box");
    } else {
      Require(w.segments.size() >= 2 && w.segments.size() <= L::kMaxPathPoints, "wall polyline");
      for (auto p : w.segments) RequireCoord(p);
    }
  }
  // One set serves obstacles, holes and both kinds of pins, so an id is unique over the whole
  // board: a pin may not reuse a hole's id.
  std::set<std::string> ids;
  for (const auto& o : b.obstacles) {
    Require(ids.insert(o.id).second, "unique ids");
    if (o.isCircle)
      Require(o.circle.radius > 0 && o.circle.radius <= L::kMaxRadius, "obstacle radius");
  }
  Require(!b.holes.empty() && b.holes.size() <= L::kMaxHoles, "hole count");
  // Pins of the board and pins inside holes share one limit: 3 on the board and 2 in each of two
  // holes count as 7.
  size_t pins = b.pins.size();
  for (const auto& h : b.holes) {
    Require(ids.insert(h.id).second, "unique ids");
    RequireCoord(h.start);
    RequireCoord(h.knob);
    RequireCoord(h.socket);
    Require(std::isfinite(h.moveSpeed) && h.moveSpeed > 0, "positive move speed");
    Require(h.knobRadius > 0 && h.tubeRadius > 0, "positive radii");
    for (const auto& p : h.pins) RequirePin(p, ids);
    pins += h.pins.size();
  }
  for (const auto& p : b.pins) RequirePin(p, ids);
  Require(pins <= L::kMaxPins, "pin count");
  for (const auto& s : b.solution) {
    Require(b.FindHole(s.hole) != nullptr, "solution names a hole of the board");
    Require(!s.path.empty() && s.path.size() <= L::kMaxPathPoints, "solution path length");
    for (auto p : s.path) RequireCoord(p);
  }
  if (b.camera) Require(b.camera->height > 0 && b.camera->fov > 0, "camera values");
}

// Builds the board in a world of its own and runs one frame, as a reset of the level does.
void Build(const board::BoardData& b) {
  const size_t before = __sanitizer_get_current_allocated_bytes();
  // The peak starts from the current level, not from zero. OnMalloc only raises it, so `peak -
  // before` below cannot wrap around.
  peak = before;
  tracking = true;
  {
    // The inner scope destroys the world while tracking is still on, so allocations made during
    // teardown count too.
    engine::World world;
    engine::Instantiate(board::BuildPrefab(b));
    world.Step(1.0f / 60.0f);
  }
  tracking = false;
  if (peak - before > kMostBuildBytes) {
    // The shift rounds down to whole megabytes, so a build just over the limit prints 100.
    std::fprintf(stderr, "board build held %zu MB\n", (peak - before) >> 20);
    Require(false, "an accepted board builds in under 100 MB");
  }
}

}  // namespace

// libFuzzer calls this once before the first input, so the hooks and the rope registration are in
// place for every build.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
  RegisterRope();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input has no terminator; copying it by length keeps zero bytes as part of the text.
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto b = board::ParseBoard(text, "fuzz.json", &error);
  if (b) {
    Check(*b);
    Build(*b);
  } else {
    // rfind from position 0 can only match at the start, so this is a prefix test.
    Require(error.rfind("fuzz.json: ", 0) == 0, "a refusal names the file");
  }
  return 0;
}
