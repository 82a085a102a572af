/*
 * Pins down the order in which World.Step runs hooks, services, routines and rendering, by having
 * each of them append a line to a shared log that is compared whole. Probe components, the
 * PhaseRecorder service and the render hook write through Rec into the fixture's log, so an extra
 * or missing call fails a test as surely as a swapped one. The last test reads the phase from
 * inside the hooks instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Set only between SetUp and TearDown; outside that span Rec drops its text, so a hook running
// while the fixture is torn down cannot write to the log.
std::vector<std::string>* g_log = nullptr;
void Rec(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

const char* PhaseName(FramePhase p) {
  switch (p) {
    case FramePhase::Input:
      return "Input";
    case FramePhase::Update:
      return "Update";
    case FramePhase::Routines:
      return "Routines";
    case FramePhase::Tweens:
      return "Tweens";
    case FramePhase::LateUpdate:
      return "LateUpdate";
    case FramePhase::Render:
      return "Render";
    case FramePhase::EndOfFrame:
      return "EndOfFrame";
    case FramePhase::Destroy:
      return "Destroy";
  }
  return "?";
}

// Stands in for input, tweens and the other per-phase services.
struct PhaseRecorder : Service {
  void OnPhase(FramePhase p) override { Rec(std::string("service:") + PhaseName(p)); }
};

class Probe : public Component {
 public:
  std::string name = "main";
  GameObject* destroyInUpdate = nullptr;
  bool spawnInUpdate = false;

  // Started before a Step, both waits end within that one frame: the first in the Routines phase,
  // the second after rendering.
  Routine FrameThenEnd() {
    co_await WaitFrame{};
    Rec("routine:frame");
    co_await WaitEndOfFrame{};
    Rec("routine:end-of-frame");
  }

 protected:
  void Start() override { Rec(name + ":Start"); }
  void Update() override {
    Rec(name + ":Update");
    if (destroyInUpdate) world().Destroy(destroyInUpdate);
    // Cleared because the target is gone after this frame, and the next Update would otherwise
    // pass on a dangling pointer.
    destroyInUpdate = nullptr;
    // The name can be set after AddComponent because Start, the first hook to log it, does not run
    // until the next frame.
    if (spawnInUpdate) GameObject::Create("spawned")->AddComponent<Probe>()->name = "spawned";
    spawnInUpdate = false;
  }
  void LateUpdate() override { Rec(name + ":LateUpdate"); }
  void OnDisable() override { Rec(name + ":OnDisable"); }
  void OnDestroy() override { Rec(name + ":OnDestroy"); }
};

class FrameOrderTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
  World world;
};

TEST_F(FrameOrderTest, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
  // Asking for the service is enough to have it told of the phases; the next test never does, so
  // its log has no service lines.
  world.Get<PhaseRecorder>();
  world.SetRenderHook([] { Rec("render-hook"); });
  Probe* main = GameObject::Create("main")->AddComponent<Probe>();
  GameObject* victim = GameObject::Create("victim");
  victim->AddComponent<Probe>()->name = "victim";
  main->destroyInUpdate = victim;
  main->StartRoutine(main->FrameThenEnd());

  world.Step(0.1f);
  const std::vector<std::string> expected = {
      "service:Input",
      "main:Start",   // pending Start hooks come first in the update pass...
      "main:Update",  // ...each right before that component's first Update
      "victim:Start",
      "victim:Update",   // destroyed by main, still updated in this frame
      "service:Update",  // services see each phase after the engine's own work
      "routine:frame",        "service:Routines",   "service:Tweens",   "main:LateUpdate",
      "victim:LateUpdate",    "service:LateUpdate", "render-hook",      "service:Render",
      "routine:end-of-frame",  // same frame, after LateUpdate and rendering
      "service:EndOfFrame",   "victim:OnDisable",   "victim:OnDestroy", "service:Destroy",
  };
  EXPECT_EQ(log, expected);

  log.clear();
  world.Step(0.1f);
  // The second frame has no Start, nothing from the victim and no routine lines, since the routine
  // ended in the first, yet the service still hears of the phases that had no work.
  EXPECT_EQ(log, (std::vector<std::string>{"service:Input", "main:Update", "service:Update",
                                           "service:Routines", "service:Tweens", "main:LateUpdate",
                                           "service:LateUpdate", "render-hook", "service:Render",
                                           "service:EndOfFrame", "service:Destroy"}));
}

TEST_F(FrameOrderTest, ComponentAddedDuringUpdateStartsInTheNextFrame) {
  Probe* main = GameObject::Create("main")->AddComponent<Probe>();
  main->spawnInUpdate = true;
  world.Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"main:Start", "main:Update", "main:LateUpdate"}));
  log.clear();
  world.Step(0.1f);
  // The spawned probe missed the whole first frame, LateUpdate included. It now starts after
  // main's Update, in creation order, and right before its own first Update.
  EXPECT_EQ(log, (std::vector<std::string>{"main:Update", "spawned:Start", "spawned:Update",
                                           "main:LateUpdate", "spawned:LateUpdate"}));
}

TEST_F(FrameOrderTest, PhaseIsReportedWhileItRuns) {
  struct PhaseReader : Component {
    std::vector<FramePhase> seen;
    void Update() override { seen.push_back(world().phase()); }
    void LateUpdate() override { seen.push_back(world().phase()); }
  };
  auto* reader = GameObject::Create("reader")->AddComponent<PhaseReader>();
  EXPECT_FALSE(world.inFrame());
  bool inFrameDuringRender = false;
  // The hook only stores the flag, which is checked after Step, between the two checks that it is
  // false outside a frame.
  world.SetRenderHook([&] { inFrameDuringRender = world.inFrame(); });
  world.Step(0.1f);
  EXPECT_EQ(reader->seen, (std::vector<FramePhase>{FramePhase::Update, FramePhase::LateUpdate}));
  EXPECT_TRUE(inFrameDuringRender);
  EXPECT_FALSE(world.inFrame());
}

}  // namespace
