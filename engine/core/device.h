#pragma once
#include <string>

namespace engine {

enum class OperatingSystem { Android, IOS, Desktop };

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// What the game may ask of the device it runs on. Tests and the simulator set it.
struct Device {
  std::string model = "Desktop";
  int screenWidth = 1080;  // pixels
  int screenHeight = 1920;
  Rect safeArea{0, 0, 1080, 1920};  // pixels, origin bottom-left
  OperatingSystem os = OperatingSystem::Desktop;

  void SetScreen(int w, int h) {
    screenWidth = w;
    screenHeight = h;
    safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  }
};

}  // namespace engine
