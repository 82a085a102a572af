/*
 * Keeps the one generator behind the random picks and turns its 32-bit draws into ranges and
 * weighted indexes. Range and WeightedIndex both draw through Below, and Seed replaces the
 * generator, which restarts the sequence.
 */
#include "framework/random_tools.h"

#include <memory>

#include "engine/platform/clock.h"

namespace GGame {

namespace {

std::unique_ptr<engine::Xorshift128>& Generator() {
  static std::unique_ptr<engine::Xorshift128> rand;
  return rand;
}

// Uniform in [0, span) by rejection, so every value is equally likely.
uint64_t Below(uint64_t span) {
  if (span <= 1) return 0;
  if (span > 0xFFFFFFFFull) {
    uint64_t r = (uint64_t{RandomTools::Rand().Next()} << 32) | RandomTools::Rand().Next();
    return r % span;  // spans this wide only arise from extreme weight totals
  }
  uint32_t s = static_cast<uint32_t>(span);
  // This is 2^32 mod s: for s = 10 it is 6, and redrawing 0 to 5 leaves a count of values
  // divisible by 10.
  uint32_t limit = (0u - s) % s;
  uint32_t r;
  do r = RandomTools::Rand().Next();
  while (r < limit);
  return r % s;
}

}  // namespace

engine::Xorshift128& RandomTools::Rand() {
  auto& g = Generator();
  if (!g) g = std::make_unique<engine::Xorshift128>(engine::Clock::Now().millisecond);
  return *g;
}

void RandomTools::Seed(int seed) {
  Generator() = std::make_unique<engine::Xorshift128>(seed);
}

int RandomTools::Range(int a, int b) {
  if (b <= a) return a;
  return static_cast<int>(a + static_cast<int64_t>(Below(static_cast<uint64_t>(int64_t{b} - a))));
}

size_t RandomTools::WeightedIndex(const std::vector<int>& weights) {
  int64_t sum = 0;
  for (int w : weights) sum += w;
  if (sum <= 0) return 0;
  // Starting at 1 lets zero weights be skipped: with {2, 0, 3}, a draw of 1 or 2 gives index 0 and
  // 3 to 5 gives index 2.
  int64_t r = 1 + static_cast<int64_t>(Below(static_cast<uint64_t>(sum)));
  for (size_t i = 0; i < weights.size(); ++i) {
    r -= weights[i];
    if (r <= 0) return i;
  }
  return 0;
}

}  // namespace GGame
