/*
 * Draws random numbers from one generator held by the current world. Each draw advances that
 * shared state, so results depend on the order and number of earlier draws.
 */
#include "engine/platform/random.h"

#include "engine/core/world.h"

namespace engine {
namespace {

struct RandomService : Service {
  Xorshift128 gen{0};
};

Xorshift128& Gen() {
  return World::Current().Get<RandomService>().gen;
}

}  // namespace

void Xorshift128::Seed(int seed) {
  x_ = static_cast<uint32_t>(seed);
  // Unsigned arithmetic wraps modulo 2^32, which is what this expansion relies on.
  y_ = x_ * 1812433253u + 1u;
  z_ = y_ * 1812433253u + 1u;
  w_ = z_ * 1812433253u + 1u;
  if ((x_ | y_ | z_ | w_) == 0) w_ = 1;  // the all-zero state would repeat forever
}

uint32_t Xorshift128::Next() {
  uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
  return w_;
}

void Random::InitState(int seed) {
  Gen().Seed(seed);
}

uint32_t Random::NextUInt() {
  return Gen().Next();
}

float Random::value() {
  // 23 bits fit a float exactly; all ones gives exactly 1.
  constexpr uint32_t kMask = (1u << 23) - 1;
  return static_cast<float>(NextUInt() & kMask) / static_cast<float>(kMask);
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Rejection keeps every value equally likely, whatever the span.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  // For span 6 this is 4: raw values 0 to 3 are redrawn, leaving a multiple of 6.
  uint32_t limit = (0u - span) % span;  // 2^32 mod span
  uint32_t r;
  do r = NextUInt();
  while (r < limit);
  return static_cast<int>(static_cast<int64_t>(a) + r % span);
}

float Random::Range(float a, float b) {
  return a + (b - a) * value();
}

Vec3 Random::insideUnitSphere() {
  while (true) {
    // Braces fix the order of the draws as x, y, z.
    Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (p.SqrLength() <= 1.f) return p;
  }
}

}  // namespace engine
