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
struct Press {
  engine::Vec2 at;
};
struct Drag {
  engine::Vec2 at;
};
struct Release {};
struct DragTo {
  engine::Vec2 at;
  int frames = 1;
};
struct Click {
  std::string name;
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
