#pragma once
#include <functional>
#include <ostream>
#include <string>

#include "app/sim/sim_script.h"

namespace app {
struct MainScene;
}
namespace engine {
class World;
}

namespace sim {

struct RunOptions {
  std::string prefsPath;  // empty: a fresh store in memory
  // Analytics events file (one JSON object a line); empty: kept in memory only.
  std::string analyticsPath;
  // Remote settings file (the form of assets/config/remote-settings.json), used when the
  // script has no "remote"; empty: none. A desktop front end passes the values of
  // app::DesktopServiceOptions() here and above.
  std::string remoteFile;
  // For a front end: called once the world's device and prefs are set, before the scene is
  // built (to attach its drawing), and after the last step, with the world still alive.
  std::function<void(engine::World&)> onWorld;
  std::function<void(engine::World&, const app::MainScene&)> onEnd;
};

// Runs the script on the main scene, writing one JSON line per dump to `out`. Returns 0,
// or 2 after writing "<step>: <fault>" to `err` when a step cannot be carried out.
int Run(const Script& script, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sim
