#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes RGBA pixels given bottom row first (as OpenGL reads them) as a PNG, top row first,
// alpha made opaque. False (and a logged reason) when the file cannot be written. With
// `ownerOnly` a new file is readable by its owner alone (0600): a player's screenshot.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgbaBottomUp, int width,
              int height, bool ownerOnly = false);

}  // namespace platform
