#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/gfx/renderer.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace engine {

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Sphere, Cone };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 1;
};

struct Particle {
  Vec3 position;  // in the system's simulation space
  Vec3 velocity;  // units per second
  Color color = Color::White();
  float size = 1;
  float remainingLifetime = 0;  // seconds
  float startLifetime = 0;
  float rotation = 0;    // degrees, in the view's plane
  float spin = 0;        // degrees per second
  float flip = 0;        // phase of the turn-over, radians: the drawn width is |cos(flip)|
  float flipRate = 0;    // radians per second
  float startAlpha = 1;  // the colour's alpha before fading out
};

// A CPU-simulated emitter. The gfx particle service advances every live system in the
// LateUpdate phase by the frame's game time (real time with useUnscaledTime).
class ParticleSystem : public Component {
 public:
  // Main settings.
  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::White();
  float gravityModifier = 0;  // times (0, -9.81, 0)
  // Variety: each particle's speed and size drawn down to (1 - variation) of the start value.
  float speedVariation = 0;
  float sizeVariation = 0;
  float aspect = 1;   // width over height of each particle's quad
  float maxSpin = 0;  // degrees per second, either way; a spinning particle starts turned
  float maxFlip = 0;  // turn-overs per second, like a piece of paper falling
  float drag = 0;     // share of the velocity lost per second (air for confetti)
  float fadeOut = 0;  // the last share of each life over which it fades to nothing
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
  // Emission.
  float rateOverTime = 10;  // particles per second
  std::vector<ParticleBurst> bursts;
  // Shape: a sphere emits outwards from inside its radius; a cone emits along local +z
  // from a disc of `radius`, spread by `angle` degrees.
  ParticleShape shape = ParticleShape::Cone;
  float radius = 1;
  float angle = 25;
  // 0 draws a seed from the world's shared random generator when the system awakes, so a
  // seeded world replays the same particles.
  uint32_t randomSeed = 0;

  // Starts emitting from the beginning of a cycle (a playing system goes on unchanged).
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Advances the simulation by dt seconds (the service calls it once per frame).
  void Simulate(float dt);

  // Emitting, or stopped by the end of a non-looping cycle while particles still live.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return static_cast<float>(time_); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  template <class F>
  void ForTree(bool withChildren, F f);
  void Spawn();
  void EmitUntil(double from, double to);
  float NextFloat();  // 0..1
  Vec3 InsideUnitSphere();

  std::vector<Particle> particles_;
  double time_ = 0;
  double rateCarry_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  uint64_t rng_ = 0;
};

// Like a mesh renderer, for the particles of the ParticleSystem on the same object.
class ParticleSystemRenderer : public Renderer {};

// Advances every particle system of its world in the LateUpdate phase.
class ParticleService : public Service {
 public:
  void OnPhase(FramePhase phase) override;
  void Add(ParticleSystem* ps);
  void Remove(ParticleSystem* ps);
  size_t systemCount() const { return systems_.size(); }

 private:
  std::vector<ParticleSystem*> systems_;
};

}  // namespace engine
