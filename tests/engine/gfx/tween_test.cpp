/*
 * Tests easing curves, single tweens and the shortcuts for transforms, sprites and materials,
 * again by stepping a World at 60 frames per second. A tween reads its start value when it begins,
 * writes through a setter on each step, and calls its handler once at the end. Tweens are found by
 * the address of their target, which lets a whole group be completed or killed without handles. A
 * target that goes away takes its tweens with it, and no handler runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A plain float tweened through the generic API, keyed by its address.
struct Box {
  // The tween holds this in its getter, setter and handler, and uses it as the key. A Box must
  // therefore not move or die while one of its tweens is stepped.
  float v = 0;
  int completed = 0;
  Tween To(float end, float duration) {
    return Tween::To<float>(
               TweenTarget::Key(this), [this] { return v; }, [this](float x) { v = x; }, end,
               duration)
        .OnComplete([this] { ++completed; });
  }
};

void Frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Step(kDt);
}

TEST(Ease, ValuesAtSamplePoints) {
  // Inputs outside 0 to 1 are clamped: Linear at 2 gives 1 and OutQuad at -1 gives 0. The back
  // curves do leave the range on the way, to about 1.088 and -0.088. OutQuad at 0.25 is 1 - 0.75 *
  // 0.75 = 0.4375.
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::Linear, 2.0f, 1.0f},
      {Ease::OutQuad, -1.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  // Walks the enum by number, so it counts on OutBounce being the last value; an ease added after
  // it would not be covered.
  for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
    EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0), 0.0f) << e;
    EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1), 1.0f) << e;
  }
}

TEST(Tween, EndsExactlyOnTheCompletingFrameWithOneHandlerCall) {
  struct Case {
    Ease ease;
    float duration;
    float to;
  } cases[] = {{Ease::Linear, 0.2f, 1}, {Ease::OutQuad, 0.5f, 0.3f}, {Ease::OutBack, 0.2f, -2}};
  for (const Case& c : cases) {
    World w;
    Box b;
    b.To(c.to, c.duration).SetEase(c.ease);
    // Rounded, not truncated, as a float product just under 12 would otherwise become 11 frames.
    int frames = static_cast<int>(std::lround(c.duration * 60));
    Frames(w, frames - 1);
    EXPECT_NE(b.v, c.to) << c.duration;
    EXPECT_EQ(b.completed, 0);
    Frames(w, 1);
    // An exact comparison on purpose: the last step has to land on the end value itself, not on a
    // sum with rounding error.
    EXPECT_EQ(b.v, c.to) << c.duration;
    EXPECT_EQ(b.completed, 1);
    Frames(w, 30);
    EXPECT_EQ(b.v, c.to);
    EXPECT_EQ(b.completed, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
  }
}

TEST(Tween, DefaultEaseIsOutQuadAndStartsFromTheCurrentValue) {
  World w;
  Box b;
  b.v = 2;
  b.To(4, 0.2f);
  Frames(w, 6);  // half way
  // No ease is set. OutQuad at 0.5 is 0.75, so going from 2 to 4 gives 3.5, where a linear tween
  // would be at 3.
  EXPECT_NEAR(b.v, 2 + 2 * 0.75f, 1e-4f);
}

TEST(Tween, DelayWaitsAndTakesTheStartValueWhenItBegins) {
  World w;
  Box b;
  b.To(1, 0.1f).SetDelay(0.1f).SetEase(Ease::Linear);
  Frames(w, 5);
  EXPECT_EQ(b.v, 0);
  b.v = 0.5f;  // changed during the delay: the tween starts from here
  // The sixth frame uses up the delay and three more are half of the 0.1 s: 0.5 + 0.5 * 0.5 =
  // 0.75.
  Frames(w, 1 + 3);
  EXPECT_NEAR(b.v, 0.75f, 1e-4f);
  Frames(w, 3);
  EXPECT_EQ(b.v, 1);
}

TEST(Tween, TimeScaleZeroHoldsGameTimeTweensOnly) {
  World w;
  w.time().timeScale = 0;
  Box game, real;
  game.To(1, 0.2f);
  real.To(1, 0.2f).SetUpdateUnscaled();
  Frames(w, 60);
  EXPECT_EQ(game.v, 0);
  EXPECT_EQ(game.completed, 0);
  EXPECT_EQ(real.v, 1);
  EXPECT_EQ(real.completed, 1);
  w.time().timeScale = 1;
  // 12 frames are the full 0.2 s, so the held tween has gained nothing from the 60 frames at scale
  // 0.
  Frames(w, 12);
  EXPECT_EQ(game.completed, 1);
}

TEST(Tween, CompleteByTargetWithAndWithoutHandlers) {
  for (bool withCallbacks : {true, false}) {
    World w;
    Box a, other;
    a.To(1, 1);
    a.To(1, 2);  // two tweens on the same target
    other.To(1, 1);
    Frames(w, 3);
    EXPECT_EQ(Tween::CompleteKey(&a, withCallbacks), 2);
    EXPECT_EQ(a.v, 1);
    EXPECT_EQ(a.completed, withCallbacks ? 2 : 0);
    EXPECT_LT(other.v, 1);  // other targets run on
    // Runs past the 2 s that the longer of the two tweens would have taken, so a late handler call
    // would show here.
    Frames(w, 120);
    EXPECT_EQ(a.completed, withCallbacks ? 2 : 0) << "a completed tween never fires again";
    EXPECT_EQ(other.completed, 1);
  }
}

TEST(Tween, KillStopsWhereItIsOrCompletesOnRequest) {
  World w;
  Box stopped, completed;
  Tween t = stopped.To(1, 0.2f);
  completed.To(1, 0.2f);
  Frames(w, 6);
  float mid = stopped.v;
  // Killing by handle leaves the value where it is and skips the handler. KillKey with true first
  // moves its tween to the end and runs the handler.
  t.Kill();
  EXPECT_EQ(Tween::KillKey(&completed, true), 1);
  EXPECT_FALSE(t.IsActive());
  Frames(w, 30);
  EXPECT_EQ(stopped.v, mid);
  EXPECT_EQ(stopped.completed, 0);
  EXPECT_EQ(completed.v, 1);
  EXPECT_EQ(completed.completed, 1);
  EXPECT_EQ(Tween::KillKey(&completed, true), 0) << "nothing left to kill";
}

TEST(Tween, HandlerMayStartTheNextTween) {
  World w;
  Box b;
  // This OnComplete replaces the counting handler set in Box::To, so completed ends at 1, from the
  // second tween alone. That tween does not move in the frame that starts it: v is still 1 after
  // frame 6.
  b.To(1, 0.1f).OnComplete([&] { b.To(0, 0.1f); });
  Frames(w, 6);
  EXPECT_EQ(b.v, 1);
  Frames(w, 6);
  EXPECT_EQ(b.v, 0);
  EXPECT_EQ(b.completed, 1);
}

TEST(TweenShortcuts, ScaleColorAndFadeReachTheirEnds) {
  World w;
  GameObject* go = GameObject::Create("ring");
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->color = {0.2f, 0.4f, 0.6f, 1};
  DoScale(go->transform(), 1.2f, 0.2f);
  DoFade(sr, 0.2f, 0.2f);
  Frames(w, 12);
  EXPECT_EQ(go->transform()->localScale(), (Vec3{1.2f, 1.2f, 1.2f}));
  EXPECT_EQ(sr->color, (Color{0.2f, 0.4f, 0.6f, 0.2f})) << "a fade leaves red, green, blue";
  // The fade on this renderer is over by now, so the two tweens do not both write its alpha.
  DoColor(sr, Color::Red(), 0.1f);
  auto m = std::make_shared<Material>();
  DoColor(m, Color::Black(), 0.1f);
  Frames(w, 6);
  EXPECT_EQ(sr->color, Color::Red());
  EXPECT_EQ(m->color, Color::Black());
}

TEST(TweenShortcuts, KeyedByTheObjectPassed) {
  World w;
  GameObject* go = GameObject::Create("ring");
  auto* sr = go->AddComponent<SpriteRenderer>();
  int scaled = 0, faded = 0;
  DoScale(go->transform(), 2, 0.2f).OnComplete([&] { ++scaled; });
  DoFade(sr, 0, 0.2f).OnComplete([&] { ++faded; });
  EXPECT_TRUE(Tween::IsTweening(sr));
  // The transform and the sprite renderer are separate keys although they sit on the same object.
  EXPECT_EQ(Tween::Complete(sr, false), 1);  // the fade only; the transform's tween runs on
  EXPECT_EQ(sr->color.a, 0);
  EXPECT_EQ(faded, 0);
  EXPECT_TRUE(Tween::IsTweening(go->transform()));
  Frames(w, 12);
  EXPECT_EQ(scaled, 1);
}

TEST(Tween, DestroyedTargetIsDroppedSilently) {
  World w;
  GameObject* go = GameObject::Create("ring");
  auto* sr = go->AddComponent<SpriteRenderer>();
  int handlers = 0;
  DoScale(go->transform(), 2, 0.5f).OnComplete([&] { ++handlers; });
  DoFade(sr, 0, 0.5f).OnComplete([&] { ++handlers; });
  auto m = std::make_shared<Material>();
  Material* raw = m.get();
  // Tweened through the raw pointer while m is the sole owner, so m.reset() below frees the
  // material with 25 of the 30 frames still to go.
  DoColor(raw, Color::Black(), 0.5f).OnComplete([&] { ++handlers; });
  Frames(w, 5);
  w.Destroy(go);
  m.reset();
  Frames(w, 60);  // the sanitizer run catches any touch of freed memory
  EXPECT_EQ(handlers, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
