#pragma once
#include <nlohmann/json.hpp>

namespace sim {

// The dump's "hall" field: the main screen's settings panel and toggles, the coin counter,
// the pause popup's settings panel, the tutorial guide and the skin offer (docs/sim.md).
nlohmann::json HallDump();

}  // namespace sim
