/*
 * Drives particle systems in a real World by stepping whole frames and reading back their counts,
 * positions, velocities, sizes and colours. The tests build systems through MakeSystem, which
 * configures a system before it wakes, then move time on with Frames. Objects are created without
 * naming a world, so a World has to be alive first, and the raw pointers handed back are good only
 * while it and their objects live. Emit, Play, Stop and Clear show their effect at once, with no
 * step in between.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/particle_system.h"
#include "engine/platform/random.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

void Frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Step(kDt);
}

// A system built like a template would: fields set before Awake sees them.
ParticleSystem* MakeSystem(World& w, std::function<void(ParticleSystem&)> setup,
                           Transform* parent = nullptr) {
  // Components added from here on do not wake until EndConstruction. setup has to run before that,
  // or a value such as playOnAwake = false would come after the system had started.
  w.BeginConstruction();
  GameObject* go = GameObject::Create("fx", parent);
  auto* ps = go->AddComponent<ParticleSystem>();
  setup(*ps);
  w.EndConstruction(go);
  return ps;
}

TEST(ParticleSystem, BurstEmitsAgesAndDies) {
  World w;
  auto* ps = MakeSystem(w, [](ParticleSystem& p) {
    p.looping = false;
    p.duration = 1;
    p.rateOverTime = 0;
    p.bursts = {{0, 5}};
    p.startLifetime = 0.5f;
    p.startSpeed = 2;
    p.startColor = Color::Red();
  });
  EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
  // The burst at time 0 goes out in this first frame, and its particles do not age in it. So 12
  // frames later they have moved 2 * 0.2 = 0.4 and have 0.5 - 0.2 = 0.3 s left.
  Frames(w, 1);
  ASSERT_EQ(ps->particleCount(), 5);
  EXPECT_EQ(ps->particles()[0].color, Color::Red());
  Vec3 p0 = ps->particles()[0].position;
  Frames(w, 12);
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_NEAR(Vec3::Distance(p0, ps->particles()[0].position), 2 * 12 * kDt, 1e-4f);
  EXPECT_NEAR(ps->particles()[0].remainingLifetime, 0.5f - 12 * kDt, 1e-5f);
  // Frame 31 in all: 30 frames of ageing use up the 0.5 s lifetime while the 1 s cycle still runs.
  Frames(w, 18);
  EXPECT_EQ(ps->particleCount(), 0);
  // Frame 71, past the 60 frames of the cycle. With emission over and no particle left, the system
  // no longer counts as playing.
  Frames(w, 40);
  EXPECT_FALSE(ps->isEmitting()) << "a one-shot cycle ends";
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0) << "the burst does not repeat";
}

TEST(ParticleSystem, RateLoopingAndTimeScale) {
  World w;
  auto* ps = MakeSystem(w, [](ParticleSystem& p) {
    p.duration = 0.5f;
    p.rateOverTime = 10;
    p.bursts = {{0.25f, 3}};
    // Long enough that nothing dies during the test, so the count is a running total of what was
    // emitted.
    p.startLifetime = 100;
  });
  Frames(w, 60);  // two cycles: 10 from the rate, 3 + 3 from the bursts
  EXPECT_EQ(ps->particleCount(), 16);
  w.time().timeScale = 0;
  float life = ps->particles()[0].remainingLifetime;
  Frames(w, 30);
  EXPECT_EQ(ps->particleCount(), 16);
  EXPECT_EQ(ps->particles()[0].remainingLifetime, life) << "paused with game time";
}

TEST(ParticleSystem, SameSeedSameParticlesDifferentSeedDifferent) {
  // A system's own seed, or (0) a seed drawn from the world's shared generator.
  auto run = [](uint32_t seed, int worldSeed) {
    World w;
    // Set after the World is built, since the generator belongs to it. It matters for seed 0,
    // where the system draws its seed from here.
    Random::InitState(worldSeed);
    auto* ps = MakeSystem(w, [seed](ParticleSystem& p) {
      p.randomSeed = seed;
      p.shape = ParticleShape::Sphere;
      p.rateOverTime = 30;
    });
    Frames(w, 30);
    std::vector<Vec3> out;
    for (auto& p : ps->particles()) out.push_back(p.position);
    return out;
  };
  auto a = run(7, 1);
  // 30 frames at 30 per second give 15 particles. Checking the size first keeps two empty lists
  // from passing as equal.
  ASSERT_EQ(a.size(), 15u);
  EXPECT_EQ(a, run(7, 2)) << "an own seed ignores the shared generator";
  EXPECT_NE(a, run(8, 1));
  EXPECT_EQ(run(0, 5), run(0, 5));
  EXPECT_NE(run(0, 5), run(0, 6));
}

TEST(ParticleSystem, ShapesGravityAndSimulationSpace) {
  World w;
  GameObject* parent = GameObject::Create("p");
  parent->transform()->SetPosition({10, 0, 0});
  auto* sphere = MakeSystem(
      w,
      [](ParticleSystem& p) {
        p.shape = ParticleShape::Sphere;
        p.radius = 0.5f;
        p.startSpeed = 0;
        p.gravityModifier = 1;
        p.rateOverTime = 0;
        p.simulationSpace = ParticleSimulationSpace::World;
      },
      parent->transform());
  // Emit works although rateOverTime is 0. With startSpeed 0, the velocity read later comes from
  // gravity alone: -9.81 * 0.5 s = -4.905.
  sphere->Emit(50);
  for (auto& p : sphere->particles())
    EXPECT_LE(Vec3::Distance(p.position, {10, 0, 0}), 0.5f + 1e-5f);
  Frames(w, 30);
  EXPECT_NEAR(sphere->particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);

  // The shape is left unset, so this case relies on the cone being the default.
  auto* cone = MakeSystem(w, [](ParticleSystem& p) {
    p.angle = 0;
    p.rateOverTime = 0;
    p.startSpeed = 3;
  });
  cone->Emit(10);
  for (auto& p : cone->particles()) {
    EXPECT_EQ(p.position.z, 0);
    EXPECT_NEAR(p.velocity.z, 3, 1e-5f) << "a cone of angle 0 emits straight along +z";
  }
}

TEST(ParticleSystem, PlayStopClearAndChildren) {
  World w;
  auto* root = MakeSystem(w, [](ParticleSystem& p) {
    p.playOnAwake = false;
    p.rateOverTime = 60;
    p.maxParticles = 20;
  });
  auto* child = MakeSystem(
      w, [](ParticleSystem& p) { p.playOnAwake = false; }, root->transform());
  EXPECT_FALSE(root->isPlaying());
  Frames(w, 10);
  EXPECT_EQ(root->particleCount(), 0);

  root->Play();
  EXPECT_TRUE(child->isPlaying()) << "Play reaches the children";
  // At 60 per second the cap of 20 is reached after about 20 frames, so the rest of this second
  // runs against it.
  Frames(w, 60);
  EXPECT_EQ(root->particleCount(), 20) << "capped at maxParticles";

  // Passing false limits the call to this system; the Stop with true further down takes the child
  // along.
  root->Stop(false);
  EXPECT_TRUE(child->isPlaying());
  EXPECT_FALSE(root->isEmitting());
  EXPECT_EQ(root->particleCount(), 20) << "stopping lets particles live out";
  root->Clear(false);
  EXPECT_EQ(root->particleCount(), 0);

  root->Play();
  Frames(w, 5);
  root->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(root->particleCount(), 0);
  EXPECT_FALSE(child->isPlaying());
}

TEST(ParticleSystem, DestroyedSystemLeavesTheService) {
  World w;
  auto* ps = MakeSystem(w, [](ParticleSystem&) {});
  MakeSystem(
      w, [](ParticleSystem&) {}, ps->transform());
  Frames(w, 2);
  EXPECT_EQ(w.Get<ParticleService>().systemCount(), 2u);
  // The second system hangs under this one, so destroying a single object has to take both out of
  // the service.
  w.Destroy(ps->gameObject());
  Frames(w, 5);
  EXPECT_EQ(w.Get<ParticleService>().systemCount(), 0u);
}

}  // namespace

// Confetti's extras: the air slows a piece, its last share of life fades it out, and its
// speed, size and spin vary within what was asked.
TEST(ParticleSystem, DragFadeAndVarietyStayWithinWhatWasAsked) {
  World w;
  auto* ps = MakeSystem(w, [](ParticleSystem& p) {
    p.looping = false;
    p.rateOverTime = 0;
    p.bursts = {{0, 40}};
    p.startLifetime = 2;
    p.startSpeed = 4;
    p.speedVariation = 0.5f;
    p.startSize = 1;
    p.sizeVariation = 0.25f;
    p.maxSpin = 300;
    p.drag = 1;
    p.fadeOut = 0.5f;
    p.startColor = {1, 1, 1, 0.8f};
  });
  Frames(w, 1);
  ASSERT_EQ(ps->particleCount(), 40);
  std::vector<float> speeds;
  // Variation takes away from the start value and does not add to it: speeds lie between 4 * (1 -
  // 0.5) = 2 and 4, sizes between 1 - 0.25 = 0.75 and 1.
  for (const Particle& p : ps->particles()) {
    speeds.push_back(p.velocity.Length());
    EXPECT_GE(p.velocity.Length(), 2 - 1e-3f);
    EXPECT_LE(p.velocity.Length(), 4 * 1.001f);
    EXPECT_GE(p.size, 0.75f);
    EXPECT_LE(p.size, 1.0f);
    EXPECT_LE(std::abs(p.spin), 300.0f);
  }
  // Half a second on: e^-0.5 of each speed is left, and the alpha is still whole.
  Frames(w, 30);
  // Index i must still mean the particle whose speed was stored at i, which needs the list to keep
  // its order and nothing to die or be added in between.
  for (size_t i = 0; i < speeds.size(); ++i) {
    EXPECT_NEAR(ps->particles()[i].velocity.Length(), speeds[i] * std::exp(-0.5f), 0.02f);
    EXPECT_FLOAT_EQ(ps->particles()[i].color.a, 0.8f);
  }
  // At three quarters of its life a piece is half way through fading out.
  Frames(w, 59);
  // 89 frames of ageing are 1.483 s, which leaves 0.258 of the life. Over the fading share of 0.5
  // that is 0.517, and times 0.8 it gives 0.413, inside the tolerance.
  for (const Particle& p : ps->particles()) EXPECT_NEAR(p.color.a, 0.4f, 0.02f);
}
