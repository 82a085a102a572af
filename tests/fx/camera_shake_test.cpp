#include "fx/camera_shake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/quat.h"
#include "engine/tween/ease.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Degrees folded into (-180, 180].
float Signed(float deg) {
  deg = std::fmod(deg, 360.0f);
  if (deg > 180) deg -= 360;
  if (deg <= -180) deg += 360;
  return deg;
}

// Counts the times its object is switched on: a flash shown and hidden within one step
// leaves no other trace.
class ShownCount : public engine::Component {
 public:
  int count = 0;

 protected:
  void OnEnable() override { ++count; }
};

class CameraShakeTest : public ::testing::Test {
 protected:
  // A camera pitched down 30 degrees with a hidden flash child, started by one frame.
  void Build(float amount, float duration, bool smooth) {
    camera = engine::GameObject::Create("GameCamera");
    camera->transform()->SetRotation(engine::Quat::Euler(30, 0, 0));
    engine::GameObject* f = engine::GameObject::Create("Flash", camera->transform());
    flash = f->AddComponent<engine::SpriteRenderer>();
    flash->color = engine::Color{1, 1, 1, 0};
    f->SetActive(false);
    shown = f->AddComponent<ShownCount>();
    shake = camera->AddComponent<CameraShake>();
    shake->Flash = flash;
    shake->shakeAmount = amount;
    shake->shakeDuration = duration;
    shake->smooth = smooth;
    world.Step(kFrame);
  }
  bool flashShown() const { return flash->gameObject()->activeSelf(); }
  // Runs frames until the shake ends; returns the game time it took.
  float RunToEnd(float limit = 5) {
    float t = 0;
    while (shake->isRunning && t < limit) {
      world.Step(kFrame);
      t += kFrame;
    }
    return t;
  }

  engine::World world;
  engine::GameObject* camera = nullptr;
  engine::SpriteRenderer* flash = nullptr;
  ShownCount* shown = nullptr;
  CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, StartRecordsDefaultsAndPitch) {
  Build(2, 0.5f, true);
  EXPECT_FLOAT_EQ(shake->defaultShake, 2);
  EXPECT_FLOAT_EQ(shake->defaultDuration, 0.5f);
  EXPECT_NEAR(shake->cameraXRot, 30, 1e-3);
  EXPECT_FALSE(shake->isRunning);
  EXPECT_FALSE(flashShown());
}

// A long shake: the flash fades to half transparency over 0.6 s and is hidden while the
// camera still shakes.
TEST_F(CameraShakeTest, FlashFadesToHalfOverSixTenthsThenHides) {
  Build(1.5f, 5, false);
  shake->ShakeIt();
  ASSERT_TRUE(shake->isRunning);
  ASSERT_TRUE(flashShown());
  EXPECT_EQ(flash->color, (engine::Color{1, 1, 1, 1}));
  for (int i = 0; i < 18; ++i) world.Step(kFrame);  // 0.3 s
  EXPECT_TRUE(flashShown());
  // Halfway through the fade with the default easing.
  EXPECT_NEAR(flash->color.a, 1 - 0.5f * engine::Evaluate(engine::kDefaultEase, 0.5f), 0.02f);
  EXPECT_FLOAT_EQ(flash->color.r, 1);
  for (int i = 0; i < 17; ++i) world.Step(kFrame);  // just before 0.6 s
  EXPECT_TRUE(flashShown());
  world.Step(kFrame);
  world.Step(kFrame);
  EXPECT_FALSE(flashShown());
  EXPECT_NEAR(flash->color.a, 0.5f, 1e-4);
  EXPECT_TRUE(shake->isRunning) << "the shake outlasts the flash";
  RunToEnd();
  EXPECT_FALSE(shake->isRunning);
}

// The flash goes with whichever ends first: its fade, or the shake.
TEST_F(CameraShakeTest, FlashHiddenWhenTheShakeEndsFirst) {
  struct Case {
    float duration;
    float minEnd, maxEnd;  // seconds of game time until the shake stops
  };
  // The remaining value decays by dt x 5.5 per frame: ln(d / 0.01) / 5.5 seconds.
  const Case cases[] = {{0.05f, 0.25f, 0.33f}, {0.1f, 0.38f, 0.46f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    Build(1, c.duration, true);
    shake->ShakeIt();
    const float end = RunToEnd();
    EXPECT_GE(end, c.minEnd);
    EXPECT_LE(end, c.maxEnd);
    EXPECT_FALSE(flashShown());
    EXPECT_GT(flash->color.a, 0.5f) << "hidden before the fade finished";
  }
}

TEST_F(CameraShakeTest, TinyDefaultDurationShowsTheFlashForOneStepOnly) {
  Build(1, 0.01f, false);
  const engine::Quat before = camera->transform()->localRotation();
  shake->ShakeIt();
  EXPECT_FALSE(shake->isRunning);
  EXPECT_EQ(shown->count, 1);
  EXPECT_FALSE(flashShown());
  EXPECT_EQ(camera->transform()->localRotation(), before);
}

// Without smoothing every frame's yaw lies within the previous step's amplitude, the pitch
// stays, the roll is 0, and the amplitude follows the remaining duration.
TEST_F(CameraShakeTest, AmplitudeDecaysWithTheRemainingDuration) {
  Build(4, 1, false);
  shake->ShakeIt();
  float amplitudeBefore = 4;
  float previousDuration = 1;
  int frames = 0;
  bool yawSeen = false;
  while (shake->isRunning && frames < 600) {
    const engine::Vec3 e = camera->transform()->localEulerAngles();
    EXPECT_LE(std::fabs(Signed(e.y)), amplitudeBefore + 1e-3f);
    EXPECT_NEAR(Signed(e.x), 30, 1e-2);
    EXPECT_NEAR(Signed(e.z), 0, 1e-2);
    yawSeen = yawSeen || std::fabs(Signed(e.y)) > 0.01f;
    EXPECT_NEAR(shake->shakeAmount, shake->startAmount * shake->shakePercentage, 1e-5);
    EXPECT_NEAR(shake->shakePercentage, previousDuration / shake->startDuration, 1e-5);
    EXPECT_LT(shake->shakeDuration, previousDuration);
    amplitudeBefore = shake->shakeAmount;
    previousDuration = shake->shakeDuration;
    world.Step(kFrame);
    ++frames;
  }
  EXPECT_TRUE(yawSeen);
  EXPECT_FALSE(shake->isRunning);
  EXPECT_LE(shake->shakeDuration, 0.01f);
  EXPECT_LT(shake->shakeAmount, 4 * 0.02f);
}

TEST_F(CameraShakeTest, ShakeItDuringAShakeRestartsTheDecayInTheSameRoutine) {
  Build(2, 1, true);
  shake->ShakeIt();
  for (int i = 0; i < 20; ++i) world.Step(kFrame);
  ASSERT_LT(shake->shakeDuration, 0.5f);
  shake->ShakeIt();
  EXPECT_FLOAT_EQ(shake->shakeDuration, 1);
  EXPECT_FLOAT_EQ(shake->startDuration, 1);
  EXPECT_FLOAT_EQ(shake->startAmount, 2);
  world.Step(kFrame);
  // One decay step per frame: a second routine would have taken two.
  EXPECT_NEAR(shake->shakeDuration, 1 - kFrame * 5.5f, 1e-5);
}

TEST_F(CameraShakeTest, ShakeCameraAddsToTheCurrentValues) {
  Build(2, 1, true);
  shake->ShakeCamera(1, 0.5f);
  EXPECT_FLOAT_EQ(shake->startAmount, 3);
  EXPECT_FLOAT_EQ(shake->startDuration, 1.5f);
  EXPECT_TRUE(shake->isRunning);
}

}  // namespace
