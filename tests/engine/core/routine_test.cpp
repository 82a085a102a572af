/*
 * Checks in which frame a suspended routine resumes, what stops it, and how delayed calls follow
 * the game clock. A component logs its steps together with the frame number, so one comparison
 * covers both order and timing. Tests start routines at frame 0 unless they step first, then call
 * Step with a fixed time step. The parameterised suites share one fixture with a world, an object
 * and its logging component, and put their variations into tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

// With this step a wait of 0.5 seconds takes five frames at time scale 1, which is where the
// expected frame numbers below come from.
constexpr float kDt = 0.1f;

enum class Kind { GameSeconds, RealSeconds, Frame, EndOfFrame };

// Runs routines and writes "what@frame" for each step it reaches.
class Runner : public Component {
 public:
  std::vector<std::string> log;
  int updates = 0;
  // Lets a test run code from inside Update, where starting a routine differs from starting it
  // between frames. May be empty.
  std::function<void(Runner*)> onFirstUpdate;

  // Reads 0 until the first Step, so a mark made before it ends in "@0".
  int64_t Frame() const { return world().time().frameCount; }
  void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Frame())); }

  // The seconds matter only to the two timed kinds; Frame and EndOfFrame ignore them.
  Routine WaitThenMark(Kind kind, float s) {
    switch (kind) {
      case Kind::GameSeconds:
        co_await WaitSeconds{s};
        break;
      case Kind::RealSeconds:
        co_await WaitRealSeconds{s};
        break;
      case Kind::Frame:
        co_await WaitFrame{};
        break;
      case Kind::EndOfFrame:
        co_await WaitEndOfFrame{};
        break;
    }
    Mark("resumed");
  }
  Routine UntilThirdUpdate() {
    // The condition reads the counter that Update raises, so the frame of resumption shows whether
    // it is checked before or after updates.
    co_await WaitUntil{[this] { return updates >= 3; }};
    Mark("resumed");
  }
  Routine Inner() {
    Mark("inner-begin");
    co_await WaitFrame{};
    Mark("inner-mid");
    co_await WaitFrame{};
    Mark("inner-end");
  }
  Routine Outer() {
    Mark("outer-begin");
    // Inner starts within this same step, so its first mark carries the same frame number as
    // outer-begin.
    co_await Inner();
    Mark("outer-end");
    co_await WaitFrame{};
    Mark("outer-last");
  }
  Routine Immediate() {
    Mark("step");
    // Needed to make this a coroutine at all: without a co_ keyword the body would be a plain
    // function that returns no Routine.
    co_return;
  }
  Routine StepThenFrame() {
    Mark("first");
    co_await WaitFrame{};
    Mark("second");
  }
  // Loops forever and so ends only by being stopped. It waits before it counts, so the frame of
  // the start gives no tick, and count must stay valid for as long as the world is stepped.
  Routine Ticker(int* count) {
    for (;;) {
      co_await WaitFrame{};
      ++*count;
    }
  }

 protected:
  void Update() override {
    ++updates;
    // The counter is raised first, so the callback runs in the first Update and not again.
    if (updates == 1 && onFirstUpdate) onFirstUpdate(this);
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Must stay the first member: members are initialised in declaration order, and the next two
  // create an object and its component.
  World world;
  GameObject* go = GameObject::Create("runner");
  Runner* r = go->AddComponent<Runner>();
};

struct WaitCase {
  const char* name;
  Kind kind;
  float seconds;
  int pausedFrames;  // frames stepped at time scale 0 first
  float scaleAfter;  // time scale for the frames after those
  int64_t expectedFrame;
};

class WaitTimingTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTimingTest, ResumesInTheExpectedFrame) {
  const WaitCase& c = GetParam();
  r->StartRoutine(r->WaitThenMark(c.kind, c.seconds));
  // Set after the routine has started but before any Step, so it governs the paused frames alone.
  // With pausedFrames at 0 it has no effect.
  world.time().timeScale = 0;
  for (int i = 0; i < c.pausedFrames; ++i) world.Step(kDt);
  world.time().timeScale = c.scaleAfter;
  // If the routine already resumed while paused, this loop does not run and the logged frame stays
  // the one from the pause. The limit of 60 keeps a wait that never ends from hanging the test.
  for (int i = 0; i < 60 && r->log.empty(); ++i) world.Step(kDt);
  EXPECT_EQ(r->log, std::vector<std::string>{"resumed@" + std::to_string(c.expectedFrame)});
}

// At scale 2 a frame adds 0.2 game seconds, so 0.5 is passed at 0.6, in frame 3. After 30 paused
// frames the game clock still needs its five, giving 35, whereas the real clock reaches 0.5 during
// the pause, in frame 5. Zero seconds still costs one frame.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTimingTest,
    ::testing::Values(WaitCase{"GameSecondsAtScale1", Kind::GameSeconds, 0.5f, 0, 1, 5},
                      WaitCase{"GameSecondsAtScale2", Kind::GameSeconds, 0.5f, 0, 2, 3},
                      WaitCase{"GameSecondsStandStillAtScale0", Kind::GameSeconds, 0.5f, 30, 1, 35},
                      WaitCase{"ZeroGameSecondsNextFrame", Kind::GameSeconds, 0, 0, 1, 1},
                      WaitCase{"RealSecondsRunAtScale0", Kind::RealSeconds, 0.5f, 30, 1, 5},
                      WaitCase{"RealSecondsIgnoreScale2", Kind::RealSeconds, 0.5f, 0, 2, 5},
                      WaitCase{"FrameAtScale0", Kind::Frame, 0, 30, 1, 1},
                      WaitCase{"EndOfFrameAtScale0", Kind::EndOfFrame, 0, 30, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, ClockAtTimeScaleZeroKeepsGameTimeAndAdvancesRealTime) {
  world.Step(kDt);
  world.time().timeScale = 0;
  world.Step(kDt);
  world.Step(kDt);
  const Time& t = world.time();
  // One step ran at scale 1 and two at scale 0, so game time stays at 0.1 while real time reaches
  // 0.3.
  EXPECT_FLOAT_EQ(static_cast<float>(t.time), kDt);
  EXPECT_EQ(t.deltaTime, 0);
  EXPECT_FLOAT_EQ(static_cast<float>(t.unscaledTime), 3 * kDt);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, kDt);
  EXPECT_EQ(t.frameCount, 3);
}

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
  RoutineId id = r->StartRoutine(r->StepThenFrame());
  EXPECT_TRUE(id);
  EXPECT_EQ(r->log, std::vector<std::string>{"first@0"});
  world.Step(kDt);
  EXPECT_EQ(r->log, (std::vector<std::string>{"first@0", "second@1"}));
  EXPECT_EQ(world.runningRoutineCount(), 0u);

  // A routine with no wait ends inside the call.
  r->log.clear();
  r->StartRoutine(r->Immediate());
  // Marked with frame 1 because one Step has already run in this test.
  EXPECT_EQ(r->log, std::vector<std::string>{"step@1"});
  EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineOnInactiveObjectDoesNotStart) {
  testing_support::LogCapture logs;
  go->SetActive(false);
  RoutineId id = r->StartRoutine(r->StepThenFrame());
  EXPECT_FALSE(id);
  // Reactivating shows that the refused start was dropped, not postponed.
  go->SetActive(true);
  world.Step(kDt);
  EXPECT_TRUE(r->log.empty());
  EXPECT_EQ(logs.At(LogLevel::Warning).size(), 1u);
}

TEST_F(RoutineTest, WaitFrameStartedInUpdateSkipsThatFramesRoutinePass) {
  r->onFirstUpdate = [](Runner* self) { self->StartRoutine(self->StepThenFrame()); };
  world.Step(kDt);
  world.Step(kDt);
  // The routine pass comes after Update in a frame. Without the skip, the wait begun during frame
  // 1's Update would end in that same frame and log "second@1".
  EXPECT_EQ(r->log, (std::vector<std::string>{"first@1", "second@2"}));
}

TEST_F(RoutineTest, WaitUntilIsCheckedAfterEachFramesUpdates) {
  r->StartRoutine(r->UntilThirdUpdate());
  for (int i = 0; i < 5; ++i) world.Step(kDt);
  // The third Update happens in frame 3 and the condition is seen in that frame; a check ahead of
  // the updates would give 4.
  EXPECT_EQ(r->log, std::vector<std::string>{"resumed@3"});
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheCallerContinues) {
  r->StartRoutine(r->Outer());
  for (int i = 0; i < 5; ++i) world.Step(kDt);
  // The caller continues in the frame its inner routine ends, as if the code were inline.
  EXPECT_EQ(r->log, (std::vector<std::string>{"outer-begin@0", "inner-begin@0", "inner-mid@1",
                                              "inner-end@2", "outer-end@2", "outer-last@3"}));
  EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StoppingTheCallerStopsTheRoutineItAwaits) {
  RoutineId outer = r->StartRoutine(r->Outer());
  world.Step(kDt);
  // At this point Outer is suspended in Inner, which itself waits for a frame. Only the outer id
  // is known here, so stopping it has to reach the inner routine too.
  r->StopRoutine(outer);
  for (int i = 0; i < 4; ++i) world.Step(kDt);
  EXPECT_EQ(r->log, (std::vector<std::string>{"outer-begin@0", "inner-begin@0", "inner-mid@1"}));
  EXPECT_EQ(world.runningRoutineCount(), 0u);
}

// Two looping routines on A (a child of `holder`), one on B; each case stops some of them.
struct StopCase {
  const char* name;
  // Runs between two frames, after each routine has ticked once. a1 identifies only the first of
  // A's two routines.
  std::function<void(World&, GameObject* holder, Runner* a, RoutineId a1)> act;
  int a1Ticks, a2Ticks, bTicks;  // ticks in the three frames after the action
};

class StopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, StopsExactlyTheRoutinesItShould) {
  const StopCase& c = GetParam();
  GameObject* holder = GameObject::Create("holder");
  // Puts A below the holder, so that a case can deactivate A through its parent. B stays outside
  // and shows that unrelated routines go on.
  go->transform()->SetParent(holder->transform());
  Runner* b = GameObject::Create("b")->AddComponent<Runner>();
  int a1 = 0, a2 = 0, bt = 0;
  RoutineId id1 = r->StartRoutine(r->Ticker(&a1));
  r->StartRoutine(r->Ticker(&a2));
  b->StartRoutine(b->Ticker(&bt));
  world.Step(kDt);
  // Proves that all three loops were running; otherwise a count of 0 below could mean that one
  // never started.
  ASSERT_EQ(a1 + a2 + bt, 3);
  // Drops the warm-up ticks, so the counts cover only the three frames after the action.
  a1 = a2 = bt = 0;
  c.act(world, holder, r, id1);
  for (int i = 0; i < 3; ++i) world.Step(kDt);
  EXPECT_EQ(a1, c.a1Ticks);
  EXPECT_EQ(a2, c.a2Ticks);
  EXPECT_EQ(bt, c.bTicks);
}

// Of the three frames counted, Destroy still allows one tick, since the object lives until the end
// of the next frame. DestroyImmediate and deactivation allow none.
INSTANTIATE_TEST_SUITE_P(
    Stops, StopTest,
    ::testing::Values(
        StopCase{"StopRoutineStopsOne",
                 [](World&, GameObject*, Runner* a, RoutineId id) { a->StopRoutine(id); }, 0, 3, 3},
        StopCase{"StopAllRoutinesStopsTheComponentsOnly",
                 [](World&, GameObject*, Runner* a, RoutineId) { a->StopAllRoutines(); }, 0, 0, 3},
        StopCase{"DeactivationStopsAndReactivationDoesNotRestart",
                 [](World&, GameObject*, Runner* a, RoutineId) {
                   // Off and on again with no frame between: the routines must stop in the first
                   // call, as a check made in the next frame would find the object active.
                   a->gameObject()->SetActive(false);
                   a->gameObject()->SetActive(true);
                 },
                 0, 0, 3},
        StopCase{"ParentDeactivationStops",
                 [](World&, GameObject* holder, Runner*, RoutineId) { holder->SetActive(false); },
                 0, 0, 3},
        StopCase{"DestroyStopsAtTheFramesEnd",
                 [](World& w, GameObject*, Runner* a, RoutineId) { w.Destroy(a->gameObject()); }, 1,
                 1, 3},
        StopCase{"DestroyingTheComponentStopsAtTheFramesEnd",
                 [](World& w, GameObject*, Runner* a, RoutineId) { w.Destroy(a); }, 1, 1, 3},
        StopCase{"DestroyImmediateStopsNow",
                 [](World& w, GameObject*, Runner* a, RoutineId) {
                   w.DestroyImmediate(a->gameObject());
                 },
                 0, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct InvokeCase {
  const char* name;
  float timeScale;
  // Null for the cases that cancel nothing.
  std::function<void(Runner*, RoutineId)> cancel;
  int expectedCalls;
  int64_t expectedFrame;  // of the call, when there is one
};

class InvokeTest : public RoutineTest, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(InvokeTest, CallsOnceAfterGameSeconds) {
  const InvokeCase& c = GetParam();
  world.time().timeScale = c.timeScale;
  int calls = 0;
  // A value no frame can have, so a callback that never ran cannot pass for one that ran in frame
  // 0.
  int64_t frame = -1;
  RoutineId id = r->Invoke(
      [&] {
        ++calls;
        frame = world.time().frameCount;
      },
      0.5f);
  EXPECT_EQ(calls, 0);  // never inside the call, even for a delayed call
  world.Step(kDt);
  // One frame has passed by now, so cancelling hits a call that is already waiting.
  if (c.cancel) c.cancel(r, id);
  // Makes 21 frames in all: enough for the ten that half speed needs (0.05 per frame), with room
  // to catch a second call.
  for (int i = 0; i < 20; ++i) world.Step(kDt);
  EXPECT_EQ(calls, c.expectedCalls);
  if (c.expectedCalls) {
    EXPECT_EQ(frame, c.expectedFrame);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Invokes, InvokeTest,
    ::testing::Values(InvokeCase{"Fires", 1, nullptr, 1, 5},
                      InvokeCase{"WaitsAtHalfSpeed", 0.5f, nullptr, 1, 10},
                      InvokeCase{"WaitsWhilePaused", 0, nullptr, 0, 0},
                      InvokeCase{"CancelledByStopRoutine", 1,
                                 [](Runner* a, RoutineId id) { a->StopRoutine(id); }, 0, 0},
                      InvokeCase{"CancelledByDeactivation", 1,
                                 [](Runner* a, RoutineId) { a->gameObject()->SetActive(false); }, 0,
                                 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
