/*
 * Looks up layers by their index in one fixed name table.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, Layers::kCount> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "",     "Water",    "UI",
    "Knob",    "Ground",        "Socket",         "Wall", "Obstacle", "Rope"};
}

int Layers::NameToLayer(std::string_view name) {
  // Slots without a name hold empty text, so an empty name would otherwise match one of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (kNames[i] == name) return i;
  return -1;
}

std::string_view Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return kNames[layer];
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // "Ground" is 7 and "Wall" is 9, so together they give 128 + 512 = 640.
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

}  // namespace engine
