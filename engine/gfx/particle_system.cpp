/*
 * Simulates particles on the CPU. Systems join the world's ParticleService in Awake and leave it
 * in OnDestroy; in between, the service steps the active ones once a frame. Each step ages,
 * removes and moves the old particles, then emits new ones through EmitUntil, Emit and Spawn. All
 * random draws come from one generator per system, so changing their number or order changes what
 * a given seed produces.
 */
#include "engine/gfx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/random.h"

namespace engine {

namespace {
constexpr float kGravity = -9.81f;
constexpr double kMinDuration = 1e-3;  // keeps a zero-length looping cycle from spinning
}  // namespace

template <class F>
void ParticleSystem::ForTree(bool withChildren, F f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    if (ps.emitting_) return;
    ps.playing_ = ps.emitting_ = true;
    // Only the clock and the carry restart; particles still alive from an earlier run stay.
    ps.time_ = 0;
    ps.rateCarry_ = 0;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForTree(withChildren, [behavior](ParticleSystem& ps) {
    ps.playing_ = ps.emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    ps.particles_.clear();
    if (!ps.emitting_) ps.playing_ = false;
  });
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0)) return;
  const Vec3 gravity{0, kGravity * gravityModifier, 0};
  // Ageing comes before moving and emission last, so a new particle keeps its spawn position and
  // full lifetime until the next step.
  for (Particle& p : particles_) p.remainingLifetime -= dt;
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.remainingLifetime <= 0; }),
                   particles_.end());
  // Exponential decay makes the drag factor independent of frame rate: two half steps multiply to
  // the same as one whole step.
  const float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  for (Particle& p : particles_) {
    p.velocity += gravity * dt;
    p.velocity = p.velocity * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    p.flip += p.flipRate * dt;
    if (fadeOut > 0 && p.startLifetime > 0) {
      // With a lifetime of 5 and fadeOut 0.2, fading covers the last second, so 0.5 seconds left
      // gives half of startAlpha.
      const float left = p.remainingLifetime / (p.startLifetime * fadeOut);
      p.color.a = p.startAlpha * Clamp01(left);
    }
  }
  if (emitting_) {
    const double cycle = std::max<double>(duration, kMinDuration);
    double from = time_, to = time_ + dt;
    if (looping) {
      // A step may cross several cycle ends. With duration 5, time 4.9 and dt 0.3, it emits for
      // 4.9 to 5, then for 0 to 0.2.
      while (to >= cycle) {
        EmitUntil(from, cycle);
        from = 0;
        to -= cycle;
      }
      EmitUntil(from, to);
      time_ = to;
    } else if (to >= cycle) {
      EmitUntil(from, cycle);
      time_ = cycle;
      emitting_ = false;
    } else {
      EmitUntil(from, to);
      time_ = to;
    }
  }
  // A finished one-shot system keeps playing until its last particle dies.
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::EmitUntil(double from, double to) {
  if (to <= from) return;
  rateCarry_ += std::max(0.0f, rateOverTime) * (to - from);
  // The fraction is carried over, or low rates would never emit: 10 per second at 0.016 second
  // steps adds 0.16 each, giving the first particle on the seventh.
  int n = static_cast<int>(std::floor(rateCarry_));
  rateCarry_ -= n;
  // The interval includes its start but not its end, so a burst at 0 fires once per cycle and one
  // at the full duration does not fire.
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to) n += std::max(0, b.count);
  Emit(n);
}

float ParticleSystem::NextFloat() {
  // splitmix64: small, fast and the same on every machine.
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

Vec3 ParticleSystem::InsideUnitSphere() {
  for (;;) {
    // Points of the cube outside the sphere are redrawn, which keeps the density even. The braces
    // fix the draw order as x, y, z.
    Vec3 v{NextFloat() * 2 - 1, NextFloat() * 2 - 1, NextFloat() * 2 - 1};
    if (v.SqrLength() <= 1) return v;
  }
}

void ParticleSystem::Spawn() {
  // Returning before any draw means a full system does not advance its generator.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Vec3 pos, dir;
  if (shape == ParticleShape::Sphere) {
    pos = InsideUnitSphere() * radius;
    dir = pos.Normalized();
    // A point at the very centre, as with radius 0, has no outward direction.
    if (dir == Vec3{}) dir = Vec3::Up();
  } else {
    // The square root spreads points evenly over the disc: a draw of 0.25 lands at half the
    // radius, which encloses a quarter of the area.
    float r = radius * std::sqrt(NextFloat());
    float theta = NextFloat() * 2 * kPi;
    pos = {r * std::cos(theta), r * std::sin(theta), 0};
    // Kept below 90 degrees, where the tangent has no finite value.
    float spread = std::tan(Clamp(angle, 0, 89.9f) * kDeg2Rad);
    // The tilt grows from none on the axis to the full angle at the rim: at 45 degrees, a point
    // halfway out gets slope 0.5.
    Vec2 off = radius > 0 ? pos.xy() / radius * spread : Vec2{};
    dir = Vec3{off.x, off.y, 1}.Normalized();
  }
  if (simulationSpace == ParticleSimulationSpace::World) {
    pos = transform()->TransformPoint(pos);
    dir = transform()->TransformDirection(dir);
  }
  Particle p;
  p.position = pos;
  // Draws are taken only for the variety asked for, so a plain system's particles stay the same.
  const float speed =
      speedVariation > 0 ? startSpeed * (1 - Clamp01(speedVariation) * NextFloat()) : startSpeed;
  p.velocity = dir * speed;
  p.color = startColor;
  p.startAlpha = startColor.a;
  p.size = sizeVariation > 0 ? startSize * (1 - Clamp01(sizeVariation) * NextFloat()) : startSize;
  p.remainingLifetime = p.startLifetime = startLifetime;
  if (maxSpin > 0) {
    p.rotation = NextFloat() * 360;
    p.spin = (NextFloat() * 2 - 1) * maxSpin;
  }
  if (maxFlip > 0) {
    p.flip = NextFloat() * 2 * kPi;
    // Rates fall between 30 and 100 percent of maxFlip, so every piece turns.
    p.flipRate = (0.3f + 0.7f * NextFloat()) * maxFlip * 2 * kPi;
  }
  particles_.push_back(p);
}

void ParticleSystem::Awake() {
  world().Get<ParticleService>().Add(this);
  rng_ = randomSeed ? randomSeed : Random::NextUInt();
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Stop(false, ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::OnDestroy() {
  if (auto* svc = world().Find<ParticleService>()) svc->Remove(this);
}

void ParticleService::Add(ParticleSystem* ps) {
  // A system listed twice would be stepped twice a frame.
  if (std::find(systems_.begin(), systems_.end(), ps) == systems_.end()) systems_.push_back(ps);
}

void ParticleService::Remove(ParticleSystem* ps) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), ps), systems_.end());
}

void ParticleService::OnPhase(FramePhase phase) {
  if (phase != FramePhase::LateUpdate) return;
  const Time& t = World::Current().time();
  // A system destroyed during the pass leaves the list; walk a copy.
  std::vector<ParticleSystem*> systems = systems_;
  for (ParticleSystem* ps : systems) {
    // Compares the pointer only, so a system destroyed earlier in this pass is skipped without
    // being dereferenced.
    if (std::find(systems_.begin(), systems_.end(), ps) == systems_.end()) continue;
    if (!ps->isActiveAndEnabled()) continue;
    ps->Simulate(ps->useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
  }
}

}  // namespace engine
