/*
 * Runs state and clip playback on a simulated clock and checks the time reported, the values
 * passed to the callbacks and when playback ends. The two scene structs build a world with one
 * component and record what the callbacks are given; tests then call Play and move time on with
 * Step or Run. Animator stays at its end and sends a notice, while ClipPlayer stops and rewinds.
 * The recording callbacks point into the scene, so it must stay in place while its world runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "engine/ui/clip_player.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

constexpr float kDt = 0.1f;

struct AnimatorScene {
  AnimatorScene() {
    anim = GameObject::Create("panel")->AddComponent<Animator>();
    anim->AddState("Open", 0.5f, [this](float t) { looks.push_back(t); });
    anim->AddState("Short", 0.3f, [this](float t) { looks.push_back(t); });
    anim->AddState(
        "Spin", 0.4f, [this](float t) { looks.push_back(t); }, true);
    anim->onStateEnd.AddListener([this](const std::string& s) { ends.push_back(s); });
  }
  World world;
  Animator* anim;
  std::vector<float> looks;
  std::vector<std::string> ends;
};

TEST(AnimatorTest, NormalizedTimeAdvancesWithTheRightClock) {
  struct Case {
    const char* name;
    const char* state;
    float speed;
    bool unscaled;
    float timeScale;
    int frames;
    float normalized;
    int endCount;
  };
  // Expected time is frames * 0.1 * speed / length: two frames of Open at speed two give 0.4 / 0.5
  // = 0.8. Spin runs 0.6 / 0.4 = 1.5 and wraps to 0.5, while twelve frames of Open would reach 2.4
  // and are held at 1.
  const Case cases[] = {
      {"halfway", "Open", 1, false, 1, 2, 0.4f, 0},
      {"reaches the end once", "Open", 1, false, 1, 5, 1.0f, 1},
      {"clamps at the end and does not repeat the notice", "Open", 1, false, 1, 12, 1.0f, 1},
      {"float steps that fall short still finish", "Short", 1, false, 1, 3, 1.0f, 1},
      {"speed two", "Open", 2, false, 1, 2, 0.8f, 0},
      {"game time stands still", "Open", 1, false, 0, 3, 0.0f, 0},
      {"unscaled runs while paused", "Open", 1, true, 0, 3, 0.6f, 0},
      {"looping wraps without a notice", "Spin", 1, false, 1, 6, 0.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimatorScene s;
    s.world.time().timeScale = c.timeScale;
    s.anim->speed = c.speed;
    s.anim->updateUnscaled = c.unscaled;
    s.anim->Play(c.state);
    for (int i = 0; i < c.frames; ++i) s.world.Step(kDt);
    EXPECT_TRUE(s.anim->IsInState(c.state));
    EXPECT_NEAR(s.anim->normalizedTime(), c.normalized, 1e-4f);
    EXPECT_EQ(s.ends.size(), static_cast<size_t>(c.endCount));
    // Play itself applies a look, so there is one even when game time stands still; back() on an
    // empty vector would be undefined.
    ASSERT_FALSE(s.looks.empty());
    EXPECT_NEAR(s.looks.back(), c.normalized, 1e-4f);
  }
}

TEST(AnimatorTest, PlayAppliesAtOnceAndStartingAtTheEndSendsNoNotice) {
  AnimatorScene s;
  s.anim->Play("Open", 0, 1);
  // The look arrives inside Play, before a step has run.
  EXPECT_EQ(s.looks, (std::vector<float>{1}));
  s.world.Run(1, kDt);
  EXPECT_TRUE(s.ends.empty());
  // Played again from the start it plays through and reports its end.
  s.anim->Play("Open");
  s.world.Run(0.6f, kDt);
  EXPECT_EQ(s.ends, (std::vector<std::string>{"Open"}));
}

TEST(AnimatorTest, FrameOfPlayDoesNotAdvanceAndRestartResetsTheNotice) {
  AnimatorScene s;
  // Played from an Update of another component: the same frame does not count.
  struct Starter : Component {
    Animator* anim = nullptr;
    void Update() override {
      // Plays once only; calling Play each frame would keep restarting the state.
      if (!played) anim->Play("Open");
      played = true;
    }
    bool played = false;
  };
  GameObject::Create("starter")->AddComponent<Starter>()->anim = s.anim;
  s.world.Step(kDt);
  EXPECT_NEAR(s.anim->normalizedTime(), 0, 1e-6f);
  for (int i = 0; i < 5; ++i) s.world.Step(kDt);
  EXPECT_EQ(s.ends.size(), 1u);
  s.anim->Play("Open");
  // Play was called between steps this time, so five frames are enough to cover 0.5 seconds.
  for (int i = 0; i < 5; ++i) s.world.Step(kDt);
  EXPECT_EQ(s.ends.size(), 2u);
}

TEST(AnimatorTest, UnknownStateWarnsAndKeepsTheCurrentOne) {
  AnimatorScene s;
  s.anim->Play("Spin");
  testing_support::LogCapture logs;
  s.anim->Play("Retry");
  EXPECT_TRUE(s.anim->IsInState("Spin"));
  EXPECT_EQ(logs.At(LogLevel::Warning).size(), 1u);
}

TEST(AnimatorTest, DefaultStateEnteredAtStartWhenNothingPlayed) {
  AnimatorScene s;
  s.anim->defaultState = "Spin";
  // The first step enters the default state without advancing it.
  s.world.Step(kDt);
  EXPECT_TRUE(s.anim->IsInState("Spin"));
  EXPECT_NEAR(s.anim->normalizedTime(), 0, 1e-6f);
}

struct ClipScene {
  ClipScene() {
    player = GameObject::Create("coin")->AddComponent<ClipPlayer>();
    player->AddClip("CoinSpin", 1.0f, [this](float t) { looks.push_back(t); });
  }
  World world;
  ClipPlayer* player;
  std::vector<float> looks;
};

TEST(ClipPlayerTest, PlaysToTheEndThenStopsAndRewinds) {
  ClipScene s;
  ASSERT_TRUE(s.player->Play());
  for (int i = 0; i < 3; ++i) s.world.Step(0.25f);
  EXPECT_NEAR(s.player->defaultState()->normalizedTime(), 0.75f, 1e-5f);
  EXPECT_TRUE(s.player->isPlaying());
  // The fourth quarter reaches the end: the callback gets 1, then playback stops and the time
  // returns to 0, which is why the last look and the state's time differ.
  s.world.Step(0.25f);
  EXPECT_FALSE(s.player->isPlaying());
  EXPECT_NEAR(s.looks.back(), 1.0f, 1e-6f);  // shows the last frame
  EXPECT_EQ(s.player->defaultState()->time, 0.0f);
  EXPECT_FALSE(s.player->Play("Missing"));
}

TEST(ClipPlayerTest, ShowingOneFrameWithoutPlayingOn) {
  ClipScene s;
  // Set the time, play, sample, stop: the frame at 0.25 shows and nothing runs on.
  s.player->defaultState()->SetNormalizedTime(0.25f);
  // Play keeps the time set above and applies nothing by itself; Sample calls the callback once,
  // and Stop rewinds to 0.
  s.player->Play(s.player->defaultState()->name);
  s.player->Sample();
  s.player->Stop();
  EXPECT_EQ(s.looks, (std::vector<float>{0.25f}));
  EXPECT_FALSE(s.player->isPlaying());
  EXPECT_EQ(s.player->defaultState()->normalizedTime(), 0.0f);
  s.world.Run(0.5f, 0.1f);
  EXPECT_EQ(s.looks.size(), 1u);
}

TEST(ClipPlayerTest, DisabledPlayerHoldsItsTime) {
  ClipScene s;
  s.player->Play();
  s.world.Step(0.25f);
  s.player->SetEnabled(false);
  // These two steps would have taken the clip to 0.75 if it had been running.
  s.world.Run(0.5f, 0.25f);
  EXPECT_NEAR(s.player->defaultState()->normalizedTime(), 0.25f, 1e-5f);
  s.player->SetEnabled(true);
  s.world.Step(0.25f);
  EXPECT_NEAR(s.player->defaultState()->normalizedTime(), 0.5f, 1e-5f);
}

TEST(ClipPlayerTest, LoopingClipWraps) {
  ClipScene s;
  s.player->AddClip("Pulse", 0.5f, {}, true);
  s.player->Play("Pulse");
  // 0.7 / 0.5 = 1.4, which wraps to 0.4. The clip has no callback, so only its time can be
  // checked.
  s.world.Run(0.7f, 0.1f);
  EXPECT_TRUE(s.player->IsPlaying("Pulse"));
  EXPECT_NEAR(s.player->state("Pulse")->normalizedTime(), 0.4f, 1e-4f);
}

}  // namespace
