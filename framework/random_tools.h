#pragma once
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "engine/platform/random.h"

namespace GGame {

// Random picks from arrays and lists. They draw from `Rand`, an engine generator of their
// own (not the world's shared one, so picks here never shift the game's other draws),
// seeded at the first pick with the millisecond part of the local clock.
class RandomTools {
 public:
  // Uniform in [a, b); a when b <= a.
  static int Range(int a, int b);
  // Uniform in [0, count); 0 when count <= 0.
  static int PickRandomIndex(int count) { return Range(0, count); }

  // A uniform pick; empty for an empty list.
  template <class T>
  static std::optional<T> PickRandomOne(const std::vector<T>& values) {
    if (values.empty()) return std::nullopt;
    return values[static_cast<size_t>(Range(0, static_cast<int>(values.size())))];
  }

  // Index i with probability weights[i] / total; zero weights are never picked. Surplus
  // weights beyond the values go to the last value. With a total of 0 or less there is no
  // valid draw and the first value is returned. Empty for an empty list.
  template <class T>
  static std::optional<T> PickRandomOne(const std::vector<T>& values,
                                        const std::vector<int>& weights) {
    if (values.empty()) return std::nullopt;
    size_t index = WeightedIndex(weights);
    return values[std::min(index, values.size() - 1)];
  }

  // num_values distinct elements in random order (a partial shuffle); every element when
  // num_values is at least the length; none when num_values <= 0.
  template <class T>
  static std::vector<T> PickRandom(const std::vector<T>& values, int num_values) {
    int n = static_cast<int>(values.size());
    int take = std::min(std::max(num_values, 0), n);
    std::vector<int> idx(static_cast<size_t>(n));
    std::iota(idx.begin(), idx.end(), 0);
    std::vector<T> out;
    out.reserve(static_cast<size_t>(take));
    for (int i = 0; i < take; ++i) {
      int j = Range(i, n);
      std::swap(idx[static_cast<size_t>(i)], idx[static_cast<size_t>(j)]);
      out.push_back(values[static_cast<size_t>(idx[static_cast<size_t>(i)])]);
    }
    return out;
  }

  // The generator; created on first use.
  static engine::Xorshift128& Rand();
  // Reseeds (tests and tools that need repeatable picks).
  static void Seed(int seed);

 private:
  static size_t WeightedIndex(const std::vector<int>& weights);
};

}  // namespace GGame
