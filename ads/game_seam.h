#pragma once
#include <functional>

// What the ad code reads from the rest of the game, set by the game at start-up. Until
// wired, the level reads 0.
namespace ads_seam {

// The current level number (the gameplay controller's CurrentLevel).
void SetCurrentLevelSource(std::function<int()> source);
int CurrentLevel();

// Whether the device is a tablet of the iPad family (the banner then uses the fixed size);
// the framework's device check unless a test replaces it.
void SetIsIpadSource(std::function<bool()> source);
bool IsIpad();

}  // namespace ads_seam
