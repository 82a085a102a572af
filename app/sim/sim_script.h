#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/device.h"
#include "engine/input/input.h"
#include "engine/math/vec.h"
#include "engine/platform/clock.h"

// A simulator script, checked as a whole before anything runs (format in docs/sim.md).
namespace sim {

struct Frames {
  int count = 1;
};
// A pointer step's `frames` are the frames run after its event (0: the event waits for the
// next frame that runs, with whatever else comes before it, as events between two window
// frames all arrive in the next one). With `pixel`, the event goes to that screen pixel
// rather than to where the camera shows the board point (a recording's own pixels).
struct Press {
  engine::Vec2 at;
  int frames = 1;
  std::optional<engine::Vec2> pixel;
};
struct Drag {
  engine::Vec2 at;
  int frames = 1;
  std::optional<engine::Vec2> pixel;
};
struct Release {
  std::optional<engine::Vec2> at;  // where the pointer last was when not given
  int frames = 1;
  std::optional<engine::Vec2> pixel;
};
struct DragTo {
  engine::Vec2 at;
  int frames = 1;
};
struct Click {
  std::string name;
  int hold = 1;  // frames between the press and the release
  int frames = 1;
};
struct Solve {};
struct Win {};
struct Fail {
  bool arrive = false;
};
struct Dump {
  std::string label;
};
struct Next {};
// A key the game answers (app/scene/game_keys.h), pressed between two frames.
struct Key {
  engine::Key key = engine::Key::Unknown;
};
// The window lost focus or was minimised.
struct Background {};
using Step = std::variant<Frames, Press, Drag, Release, DragTo, Click, Solve, Win, Fail, Dump, Next,
                          Key, Background>;

struct Script {
  std::map<std::string, nlohmann::json> prefs;  // int, float or string values
  std::optional<engine::LocalTime> clock;
  float dt = 1.0f / 60.0f;
  std::optional<std::map<std::string, std::string>> remote;
  std::optional<double> remoteDelay;  // real seconds until the remote settings are ready
  std::optional<nlohmann::json> ads;
  std::optional<engine::Device> device;
  std::optional<std::string> board;
  std::vector<Step> steps;
};

// The script, or nothing with a message naming the key or the step and the fault.
std::optional<Script> ParseScript(const std::string& text, std::string* error);
// The same for a script file; the message also names the file.
std::optional<Script> LoadScript(const std::string& path, std::string* error);

}  // namespace sim
