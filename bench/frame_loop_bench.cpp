#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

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
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameLoop)->Arg(500)->Arg(2000);

}  // namespace
