#pragma once
#include <cstdint>

namespace engine {

// The virtual clock, advanced one frame at a time by whoever drives the world.
struct Time {
  double time = 0;              // game time: sum of scaled frame times
  float deltaTime = 0;          // scaled frame time
  double unscaledTime = 0;      // real time since start
  float unscaledDeltaTime = 0;  // real frame time
  float timeScale = 1;          // 0 stands the game clock still (pause)
  int64_t frameCount = 0;       // frames begun
  double realtimeSinceStartup() const { return unscaledTime; }
};

}  // namespace engine
