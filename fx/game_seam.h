#pragma once
#include <functional>

// What the feedback code reads from the rest of the game, set by the game at start-up.
namespace fx_seam {

// The player's vibration setting (the profile's VibratorEnable). Until wired, vibration is
// on, as it is for a new player.
void SetVibratorEnableSource(std::function<bool()> source);
bool VibratorEnable();

}  // namespace fx_seam
