#pragma once
#include <initializer_list>
#include <string_view>

namespace engine {

// The project's one layer table. Layer 2 is "Ignore Raycast".
class Layers {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kCount = 32;
  // Every layer but "Ignore Raycast".
  static constexpr int kAllLayers = ~(1 << kIgnoreRaycast);

  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // Empty text for a layer without a name.
  static std::string_view LayerToName(int layer);
  // Mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
