/*
 * Runs sequences of tweens, callbacks and intervals in a stepped World and checks on which frame
 * each part fires. Recorder notes every callback as name@frame, so one list comparison covers both
 * order and timing. Times turn into frames at 60 per second: 0.1 s is frame 6. The Sequence value
 * is a handle, and a sequence runs on when its handle is dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/tween/sequence.h"
#include "engine/tween/shortcuts.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The callbacks from Rec hold this and read the frame from w when they fire, so the Recorder must
// stay in place and, like the World, outlive the stepping.
struct Recorder {
  World* w;
  std::vector<std::string> calls;
  std::function<void()> Rec(std::string name) {
    return [this, name] { calls.push_back(name + "@" + std::to_string(w->time().frameCount)); };
  }
};

void Frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Step(kDt);
}

TEST(Sequence, CallsAndTweensRunInTimelineOrder) {
  World w;
  Recorder r{&w, {}};
  GameObject* go = GameObject::Create("flash");
  auto* sr = go->AddComponent<SpriteRenderer>();
  Sequence s = Sequence::Create();
  // B is inserted after A but lies earlier, at frame 3 against frame 6. The fade starts at 0.1 and
  // ends at 0.3 (frame 18), with C right behind it in the same frame; the interval then puts D and
  // the end at 0.4 (frame 24).
  s.InsertCallback(0.1f, r.Rec("A"))
      .InsertCallback(0.05f, r.Rec("B"))
      .Append(DoFade(sr, 0.5f, 0.2f).OnComplete(r.Rec("fade")))
      .AppendCallback(r.Rec("C"))
      .AppendInterval(0.1f)
      .AppendCallback(r.Rec("D"))
      .OnComplete(r.Rec("done"));
  // Append goes after everything placed so far, the call at 0.1 included.
  EXPECT_FLOAT_EQ(s.Duration(), 0.4f);
  Frames(w, 40);
  EXPECT_EQ(r.calls,
            (std::vector<std::string>{"B@3", "A@6", "fade@18", "C@18", "D@24", "done@24"}));
  EXPECT_EQ(sr->color.a, 0.5f);
  EXPECT_TRUE(s.IsComplete());
}

TEST(Sequence, CallbackAtTimeZeroRunsOnTheFirstFrame) {
  World w;
  Recorder r{&w, {}};
  Sequence::Create().AppendCallback(r.Rec("first")).OnComplete(r.Rec("done"));
  Frames(w, 3);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"first@1", "done@1"}));
}

TEST(Sequence, JoinRunsAlongsideTheLastAppended) {
  World w;
  GameObject* go = GameObject::Create("ring");
  auto* sr = go->AddComponent<SpriteRenderer>();
  Sequence s = Sequence::Create();
  // Join starts with the scale and not after it, so the length is the longer of the two, 0.2, and
  // not 0.3.
  s.Append(DoScale(go->transform(), 2, 0.2f)).Join(DoFade(sr, 0, 0.1f));
  EXPECT_FLOAT_EQ(s.Duration(), 0.2f);
  Frames(w, 6);
  EXPECT_EQ(sr->color.a, 0);
  EXPECT_LT(go->transform()->localScale().x, 2);
  Frames(w, 6);
  EXPECT_EQ(go->transform()->localScale().x, 2);
}

TEST(Sequence, CompleteWithAndWithoutCallbacks) {
  for (bool withCallbacks : {true, false}) {
    World w;
    Recorder r{&w, {}};
    GameObject* go = GameObject::Create("flash");
    auto* sr = go->AddComponent<SpriteRenderer>();
    Sequence s = Sequence::Create();
    s.AppendCallback(r.Rec("start"))
        .Append(DoFade(sr, 0.5f, 0.6f).OnComplete(r.Rec("fade")))
        .AppendCallback(r.Rec("hide"))
        .OnComplete(r.Rec("done"));
    Frames(w, 2);
    // Two frames in, "start" has already run and must not repeat. The remaining callbacks fire
    // inside this call, still on frame 2, or are skipped; the fade lands on its end value either
    // way.
    s.Complete(withCallbacks);
    EXPECT_EQ(sr->color.a, 0.5f);
    std::vector<std::string> expected = {"start@1"};
    if (withCallbacks) expected.insert(expected.end(), {"fade@2", "hide@2", "done@2"});
    EXPECT_EQ(r.calls, expected);
    Frames(w, 60);
    EXPECT_EQ(r.calls, expected) << "nothing runs after completing";
  }
}

TEST(Sequence, KillStopsEverythingLeft) {
  World w;
  Recorder r{&w, {}};
  Sequence s = Sequence::Create();
  s.AppendInterval(0.1f).AppendCallback(r.Rec("late")).OnComplete(r.Rec("done"));
  Frames(w, 3);
  s.Kill();
  Frames(w, 30);
  EXPECT_TRUE(r.calls.empty());
  EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, TimeScaleZeroHoldsItUnlessUnscaled) {
  World w;
  // The frame counter goes on at scale 0, which is why the unscaled sequence still reports frame
  // 6.
  w.time().timeScale = 0;
  Recorder r{&w, {}};
  Sequence::Create().AppendInterval(0.1f).AppendCallback(r.Rec("game"));
  Sequence::Create().AppendInterval(0.1f).AppendCallback(r.Rec("real")).SetUpdateUnscaled();
  Frames(w, 30);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"real@6"}));
}

TEST(Sequence, DestroyedTweenTargetStopsTheSequenceSilently) {
  World w;
  Recorder r{&w, {}};
  GameObject* go = GameObject::Create("flash");
  auto* sr = go->AddComponent<SpriteRenderer>();
  Ptr<GameObject> flash = go;
  Sequence s = Sequence::Create();
  s.Append(DoColor(sr, {1, 1, 1, 0.5f}, 0.6f))
      .AppendCallback([&] {
        flash->SetActive(false);  // would crash on a destroyed object
        r.calls.push_back("hide");
      })
      .OnComplete(r.Rec("done"));
  // Half way through the fade's 36 frames, so the target dies while its tween is running.
  Frames(w, 18);
  w.Destroy(go);
  Frames(w, 60);
  EXPECT_TRUE(r.calls.empty());
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
