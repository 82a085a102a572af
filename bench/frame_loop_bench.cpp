// One frame of the engine's loop over many small behaviours. Beside it, in the same run and
// interleaved with it, the floor: a tight loop doing the behaviours' own work (turning each
// spinner and reading its position) on plain data, with no engine around it; `x_floor` is
// the frame's time over the floor's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"

namespace {

// A component with a little per-frame work, like most of the game's behaviours.
class Spinner : public engine::Component {
 public:
  float speed = 90;

 protected:
  void Update() override {
    engine::Vec3 e = transform()->localEulerAngles();
    e.z += speed * world().time().deltaTime;
    transform()->SetLocalEulerAngles(e);
  }
  void LateUpdate() override { sink_ += transform()->position().x; }

 private:
  float sink_ = 0;
};

engine::Routine Blink(engine::GameObject* target) {
  for (;;) {
    co_await engine::WaitSeconds{0.25f};
    target->SetActive(!target->activeSelf());
    co_await engine::WaitFrame{};
    target->SetActive(!target->activeSelf());
  }
}

// One frame of a world with `n` spinning components in groups of ten under one root, each
// with a child, and one blinking routine per group.
void BM_FrameLoop(benchmark::State& state) {
  engine::World world;
  const int n = static_cast<int>(state.range(0));
  engine::GameObject* root = engine::GameObject::Create("root");
  engine::GameObject* group = nullptr;
  for (int i = 0; i < n; ++i) {
    if (i % 10 == 0) group = engine::GameObject::Create("group", root->transform());
    engine::GameObject* o = engine::GameObject::Create("spinner", group->transform());
    auto* s = o->AddComponent<Spinner>();
    s->speed = static_cast<float>(i % 7) * 10;
    engine::GameObject* leaf = engine::GameObject::Create("leaf", o->transform());
    if (i % 10 == 0) s->StartRoutine(Blink(leaf));
  }
  // The floor's spinners: an angle, a speed and a place each, turned the same way.
  struct Plain {
    engine::Vec3 euler;
    float speed;
    engine::Vec3 position;
  };
  std::vector<Plain> plain(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    plain[static_cast<size_t>(i)] = {{}, static_cast<float>(i % 7) * 10, {1, 0, 0}};
  float sink = 0;
  auto floorFrame = [&] {
    for (Plain& p : plain) {
      p.euler.z += p.speed / 60.0f;
      const engine::Quat q = engine::Quat::Euler(p.euler.x, p.euler.y, p.euler.z);
      sink += (q * p.position).x;
    }
    benchmark::DoNotOptimize(sink);
  };
  using Clock = std::chrono::steady_clock;
  double frameSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    world.Step(1.0f / 60.0f);
    const auto t1 = Clock::now();
    floorFrame();
    const auto t2 = Clock::now();
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    floorSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["floor_us"] = floorSeconds / static_cast<double>(state.iterations()) * 1e6;
  state.counters["x_floor"] = floorSeconds > 0 ? frameSeconds / floorSeconds : 0;
}
BENCHMARK(BM_FrameLoop)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
