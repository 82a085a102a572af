#pragma once
#include <ostream>
#include <string>

#include "app/sim/sim_script.h"

namespace sim {

struct RunOptions {
  std::string prefsPath;  // empty: a fresh store in memory
};

// Runs the script on the main scene, writing one JSON line per dump to `out`. Returns 0,
// or 2 after writing "<step>: <fault>" to `err` when a step cannot be carried out.
int Run(const Script& script, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sim
