#include "framework/random_tools.h"

#include <chrono>
#include <memory>

namespace GGame {

namespace {

std::unique_ptr<std::mt19937>& Generator() {
  static std::unique_ptr<std::mt19937> rand;
  return rand;
}

// The millisecond part (0..999) of the current local time. Time zones shift whole
// minutes, so it equals that of the system clock.
uint32_t MillisecondOfNow() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return static_cast<uint32_t>(ms.count() % 1000);
}

}  // namespace

std::mt19937& RandomTools::Rand() {
  auto& g = Generator();
  if (!g) g = std::make_unique<std::mt19937>(MillisecondOfNow());
  return *g;
}

void RandomTools::Seed(uint32_t seed) {
  Generator() = std::make_unique<std::mt19937>(seed);
}

int RandomTools::Range(int a, int b) {
  if (b <= a) return a;
  std::uniform_int_distribution<int64_t> d(a, int64_t{b} - 1);
  return static_cast<int>(d(Rand()));
}

size_t RandomTools::WeightedIndex(const std::vector<int>& weights) {
  int64_t sum = 0;
  for (int w : weights) sum += w;
  if (sum <= 0) return 0;
  std::uniform_int_distribution<int64_t> d(1, sum);
  int64_t r = d(Rand());
  for (size_t i = 0; i < weights.size(); ++i) {
    r -= weights[i];
    if (r <= 0) return i;
  }
  return 0;
}

}  // namespace GGame
