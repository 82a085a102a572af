// Building a board as a reset of the level does: its scene objects made from the parsed file,
// then one frame run (every rope's first path and tube, the pins' first looks). The board is
// the largest one the parser accepts (every limit of docs/boards.md at its top). Beside it,
// in the same run, the floor: the same work for the smallest board there is, one hole and
// nothing else (`floor_ms`), and the largest board's time over it (`x_floor`). A reset of the
// largest board must stay well under a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/gfx/loaders.h"
#include "rope/board_builder.h"
#include "rope/board_data.h"
#include "rope/register.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kOneHole = R"({ "format": "windlass-board/1", "name": "Floor",
  "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
  "holes": [ {"id": "h", "color": "#E84A5F", "start": [0, -4.2], "knob": [0, -3.6],
              "socket": [0, 4]} ] })";

engine::PrefabRef Prefab(const std::string& text) {
  std::string error;
  const auto data = board::ParseBoard(text, "bench.json", &error);
  return data ? board::BuildPrefab(*data) : nullptr;
}

void Build(const engine::PrefabRef& prefab) {
  engine::World world;
  engine::Instantiate(prefab);
  world.Step(1.0f / 60.0f);
}

double SecondsSince(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_BuildLargestBoard(benchmark::State& state) {
  engine::RegisterGfxLoaders();
  RegisterRope();
  std::ifstream in(WINDLASS_SOURCE_DIR "/fuzz/corpus/board/largest.json");
  std::stringstream text;
  text << in.rdbuf();
  const engine::PrefabRef largest = Prefab(text.str()), floor = Prefab(kOneHole);
  if (!largest || !floor) {
    state.SkipWithError("a board did not parse");
    return;
  }
  const Clock::time_point t0 = Clock::now();
  for (auto _ : state) Build(largest);
  const double each = SecondsSince(t0) / static_cast<double>(state.iterations());
  constexpr int kFloorBuilds = 20;
  const Clock::time_point f0 = Clock::now();
  for (int i = 0; i < kFloorBuilds; ++i) Build(floor);
  const double floorEach = SecondsSince(f0) / kFloorBuilds;
  state.counters["floor_ms"] = floorEach * 1e3;
  state.counters["x_floor"] = each / floorEach;
}

}  // namespace

BENCHMARK(BM_BuildLargestBoard)->Unit(benchmark::kMillisecond);
