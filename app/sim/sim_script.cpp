/*
 * Turns the text of a simulator script into a Script, or into one message saying what is wrong.
 * LoadScript reads a file and passes its text to ParseScript, which parses the JSON and hands it
 * to ParseTop; that in turn uses ParseDevice and ParseStep for the nested parts. The helpers
 * report a bad value by throwing Fault, and ParseScript turns it into the error text and an empty
 * result. Unknown keys are refused at the top level, in the device and in the steps, so a misspelt
 * key is not silently ignored.
 */
#include "app/sim/sim_script.h"

#include "ads/sdk/ad_behaviour.h"
#include "app/scene/game_keys.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace sim {

namespace {

using nlohmann::json;

// Thrown inside the parser only; turned into the error text.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The type test must come first: get<double>() on a text throws the JSON library's own exception,
// and ParseScript catches only Fault.
bool FiniteNumber(const json& j) {
  return j.is_number() && std::isfinite(j.get<double>());
}

engine::Vec2 Point(const json& j, const std::string& what) {
  if (!j.is_array() || j.size() != 2 || !FiniteNumber(j[0]) || !FiniteNumber(j[1]))
    throw Fault(what + ": must be a point [x, y] of finite numbers");
  // The range is tested on the doubles, before narrowing: a value such as 1e39 is finite here but
  // does not fit a float. Exactly 1e6 still passes.
  const double x = j[0].get<double>(), y = j[1].get<double>();
  if (std::abs(x) > 1e6 || std::abs(y) > 1e6) throw Fault(what + ": point out of range");
  return {static_cast<float>(x), static_cast<float>(y)};
}

// Accepts min to 10000000, both included, so the result fits an int. A number written as 2.0 is a
// float to the parser and is refused. An unsigned value too large for int64 wraps to a negative
// one and falls below min, which is 0 or 1 at every call.
int Count(const json& j, const std::string& what, int min) {
  if (!j.is_number_integer() || j.get<int64_t>() < min || j.get<int64_t>() > 10'000'000)
    throw Fault(what + ": must be a whole number from " + std::to_string(min) + " to 10000000");
  return static_cast<int>(j.get<int64_t>());
}

// The first action key found, in the order tested here, decides the kind of step, and only() then
// refuses every key that this kind does not take.
Step ParseStep(const json& s) {
  if (!s.is_object()) throw Fault("must be an object");
  // This also stops two actions in one step: {"win": true, "dump": "x"} is taken as a win and
  // fails with unknown key 'dump'.
  auto only = [&](std::initializer_list<const char*> keys) {
    for (auto& [k, v] : s.items()) {
      bool known = false;
      for (const char* key : keys) known = known || k == key;
      if (!known) throw Fault("unknown key '" + k + "'");
    }
  };
  if (s.contains("dragTo")) {
    only({"dragTo", "frames"});
    if (!s.contains("frames")) throw Fault("dragTo: needs 'frames'");
    return DragTo{Point(s["dragTo"], "dragTo"), Count(s["frames"], "frames", 1)};
  }
  // A pointer step runs one frame after its event unless it says how many.
  auto after = [&]() { return s.contains("frames") ? Count(s["frames"], "frames", 0) : 1; };
  auto pixel = [&]() -> std::optional<engine::Vec2> {
    if (!s.contains("pixel")) return std::nullopt;
    return Point(s["pixel"], "pixel");
  };
  if (s.contains("press")) {
    only({"press", "frames", "pixel"});
    return Press{Point(s["press"], "press"), after(), pixel()};
  }
  if (s.contains("drag")) {
    only({"drag", "frames", "pixel"});
    return Drag{Point(s["drag"], "drag"), after(), pixel()};
  }
  if (s.contains("release")) {
    // A JSON number never equals a bool, so 1 does not pass as true and ends in the fault below. A
    // release in place names no point and accepts no "pixel" either.
    if (s["release"] == true) {
      only({"release", "frames"});
      return Release{std::nullopt, after(), std::nullopt};
    }
    only({"release", "frames", "pixel"});
    if (!s["release"].is_array()) throw Fault("release: must be true or a point [x, y]");
    return Release{Point(s["release"], "release"), after(), pixel()};
  }
  if (s.contains("click")) {
    only({"click", "hold", "frames"});
    if (!s["click"].is_string() || s["click"].get<std::string>().empty())
      throw Fault("click: must be the name of a UI object");
    // Without "hold" the button stays down for one frame; 0 queues the press and the release with
    // no frame between them.
    const int hold = s.contains("hold") ? Count(s["hold"], "hold", 0) : 1;
    return Click{s["click"].get<std::string>(), hold, after()};
  }
  // Tested after the pointer actions, which take "frames" as an argument. Placed earlier,
  // {"press": [1, 2], "frames": 3} would be taken for a wait and fail on the key 'press'.
  if (s.contains("frames")) {
    only({"frames"});
    return Frames{Count(s["frames"], "frames", 0)};
  }
  if (s.contains("solve")) {
    only({"solve"});
    if (s["solve"] != true) throw Fault("solve: must be true");
    return Solve{};
  }
  if (s.contains("win")) {
    only({"win"});
    if (s["win"] != true) throw Fault("win: must be true");
    return Win{};
  }
  if (s.contains("fail")) {
    only({"fail"});
    // Here false is a real value and not a missing one, so the type is checked, where win and
    // solve insist on true.
    if (!s["fail"].is_boolean()) throw Fault("fail: must be true or false (arrive)");
    return Fail{s["fail"].get<bool>()};
  }
  if (s.contains("next")) {
    only({"next"});
    if (s["next"] != true) throw Fault("next: must be true");
    return Next{};
  }
  if (s.contains("key")) {
    only({"key"});
    // A value that is not a text becomes Unknown, so it shares the fault message with a name that
    // is not recognised.
    const engine::Key k = s["key"].is_string() ? app::GameKeyByName(s["key"].get<std::string>())
                                               : engine::Key::Unknown;
    if (k == engine::Key::Unknown) throw Fault("key: must be \"Escape\" or \"F9\"");
    return Key{k};
  }
  if (s.contains("background")) {
    only({"background"});
    if (s["background"] != true) throw Fault("background: must be true");
    return Background{};
  }
  if (s.contains("dump")) {
    only({"dump"});
    if (!s["dump"].is_string()) throw Fault("dump: must be a label text");
    return Dump{s["dump"].get<std::string>()};
  }
  throw Fault(
      "no known action (frames, press, drag, release, dragTo, click, solve, win, fail, "
      "next, key, background, dump)");
}

// Starts from a default Device, so keys left out of the script keep the engine's values.
engine::Device ParseDevice(const json& d) {
  if (!d.is_object()) throw Fault("device: must be an object");
  engine::Device dev;
  for (auto& [k, v] : d.items()) {
    if (k == "model") {
      if (!v.is_string()) throw Fault("device.model: must be a text");
      dev.model = v.get<std::string>();
    } else if (k == "screen") {
      if (!v.is_array() || v.size() != 2) throw Fault("device.screen: must be [width, height]");
      dev.SetScreen(Count(v[0], "device.screen width", 1), Count(v[1], "device.screen height", 1));
      // Checked after the sizes are set, which does no harm: dev is local and is lost when the
      // fault is thrown.
      if (dev.screenWidth > 16384 || dev.screenHeight > 16384)
        throw Fault("device.screen: at most 16384 pixels a side");
    } else if (k == "os") {
      // A value that is not a text becomes an empty one, which matches no system and reaches the
      // fault at the end.
      const std::string os = v.is_string() ? v.get<std::string>() : "";
      if (os == "android")
        dev.os = engine::OperatingSystem::Android;
      else if (os == "ios")
        dev.os = engine::OperatingSystem::IOS;
      else if (os == "desktop")
        dev.os = engine::OperatingSystem::Desktop;
      else
        throw Fault("device.os: must be \"android\", \"ios\" or \"desktop\"");
    } else {
      throw Fault("device: unknown key '" + k + "'");
    }
  }
  return dev;
}

Script ParseTop(const json& j) {
  if (!j.is_object()) throw Fault("script: must be a JSON object");
  Script s;
  // nlohmann::json keeps object keys sorted, so of several bad keys the alphabetically first is
  // reported, not the first one written.
  for (auto& [k, v] : j.items()) {
    if (k == "prefs") {
      if (!v.is_object()) throw Fault("prefs: must be an object of key to value");
      for (auto& [pk, pv] : v.items()) {
        if (!(pv.is_number_integer() || FiniteNumber(pv) || pv.is_string() || pv.is_boolean()))
          throw Fault("prefs." + pk + ": must be a whole number, a number, a text or a bool");
        // Compared in the number's own kind: an unsigned one read as int64 wraps round.
        const bool outside =
            pv.is_number_unsigned()
                ? pv.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
            : pv.is_number_integer()
                ? pv.get<int64_t>() > std::numeric_limits<int>::max() ||
                      pv.get<int64_t>() < std::numeric_limits<int>::min()
                : pv.is_number() && std::fabs(pv.get<double>()) > std::numeric_limits<float>::max();
        // Whole numbers are held to the 32-bit int range and others to the float range: 3000000000
        // is refused, being above 2147483647, while 3e9 is parsed as a float and passes.
        if (outside)
          throw Fault("prefs." + pk + ": out of the range of a " +
                      (pv.is_number_integer() ? "32-bit int" : "float"));
        s.prefs[pk] = pv;
      }
    } else if (k == "clock") {
      if (!v.is_string()) throw Fault("clock: must be a text like \"2026-01-01T10:00:00.123\"");
      s.clock = engine::LocalTime::Parse(v.get<std::string>());
      if (!s.clock) throw Fault("clock: not a date and time \"YYYY-MM-DDTHH:MM:SS[.mmm]\"");
    } else if (k == "dt") {
      if (!FiniteNumber(v) || v.get<double>() <= 0 || v.get<double>() > 1)
        throw Fault("dt: must be a number of seconds above 0 and at most 1");
      s.dt = v.get<float>();
    } else if (k == "remote") {
      if (!v.is_object()) throw Fault("remote: must be an object of key to text");
      std::map<std::string, std::string> values;
      for (auto& [rk, rv] : v.items()) {
        if (!rv.is_string()) throw Fault("remote." + rk + ": must be a text");
        values[rk] = rv.get<std::string>();
      }
      // An empty object still sets remote, which is not the same as a script without the key.
      s.remote = std::move(values);
    } else if (k == "remote_delay") {
      if (!FiniteNumber(v) || v.get<double>() < 0)
        throw Fault("remote_delay: must be a number of seconds, 0 or more");
      s.remoteDelay = v.get<double>();
    } else if (k == "ads") {
      // An empty text means that the check found nothing wrong; otherwise the text becomes the
      // message.
      if (std::string fault = sdk::CheckAdBehaviour(v, "ads"); !fault.empty()) throw Fault(fault);
      s.ads = v;
    } else if (k == "device") {
      s.device = ParseDevice(v);
    } else if (k == "board") {
      if (!v.is_string() || v.get<std::string>().empty()) throw Fault("board: must be a file path");
      s.board = v.get<std::string>();
    } else if (k == "steps") {
      if (!v.is_array()) throw Fault("steps: must be an array");
      for (size_t i = 0; i < v.size(); ++i) {
        try {
          s.steps.push_back(ParseStep(v[i]));
        } catch (const Fault& f) {
          // Thrown again with the step's number, counted from 1, so a bad third step reads "step
          // 3: win: must be true".
          throw Fault("step " + std::to_string(i + 1) + ": " + f.what());
        }
      }
    } else {
      throw Fault("script: unknown key '" + k + "'");
    }
  }
  return s;
}

}  // namespace

std::optional<Script> ParseScript(const std::string& text, std::string* error) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value
  // instead of throwing.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = "script: not valid JSON";
    return std::nullopt;
  }
  try {
    return ParseTop(j);
  } catch (const Fault& f) {
    if (error) *error = f.what();
    return std::nullopt;
  }
}

std::optional<Script> LoadScript(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read script " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // A string of its own lets the file's path be put before the message, and works when the caller
  // passed no error pointer.
  std::string why;
  auto script = ParseScript(text.str(), &why);
  if (!script && error) *error = path + ": " + why;
  return script;
}

}  // namespace sim
