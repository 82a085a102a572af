#pragma once
#include <string>
#include <vector>

#include "rope/board_data.h"

// The layout rules of a shipped board, beyond what the file parser refuses: everything on the
// ground and in the portrait view, pieces clear of each other, knobs free to move at the start.
namespace levels {

// The view a board must fit when it sets no camera of its own.
inline constexpr float kViewHalfWidth = 3.0f;
inline constexpr float kViewHalfHeight = 5.3f;
// The HUD (buttons, level and progress) covers the view above this height.
inline constexpr float kHudBottom = 4.6f;

// One message per fault, empty for a sound layout.
std::vector<std::string> CheckLayout(const board::BoardData& b);

// A rope gone invalid turns red, so no hole may be of the red family: a hue within this many
// degrees of red, in a colour this saturated (orange and pink count; to red-green colour-blind
// eyes orange is that red).
inline constexpr float kRedFamilyHue = 30.0f;
inline constexpr float kRedFamilySaturation = 0.3f;
bool RedFamily(engine::Color c);

// Two colours a player with red-green colour blindness could mistake for each other.
bool ConfusableColours(engine::Color a, engine::Color b);

}  // namespace levels
