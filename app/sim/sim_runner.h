#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "app/sim/sim_script.h"
#include "engine/math/vec.h"

namespace app {
struct MainScene;
}
namespace engine {
class World;
}

namespace sim {

// A pointer event as a step queued it: screen pixels (origin bottom-left), and the frames
// run before the frame that delivers it.
struct PointerSent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Down;
  engine::Vec2 screen;
  int64_t frame = 0;
};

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
  // Sees every pointer event the steps queue (to replay a script's gestures on a window).
  std::function<void(const PointerSent&)> onPointer;
};

// Runs the script on the main scene, writing one JSON line per dump to `out`. Returns 0,
// or 2 after writing "<step>: <fault>" to `err` when a step cannot be carried out.
int Run(const Script& script, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sim
