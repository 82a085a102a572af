#include "app/levels/play.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/sim/sim_runner.h"
#include "app/sim/sim_script.h"
#include "engine/core/json_text.h"

namespace levels {

namespace {

using nlohmann::json;

constexpr int kLevel = 1;  // the stored level the board is played as

// A simulator script in its file form, so the play goes through the same checks as QA's.
json Base(const std::string& file) {
  return {{"board", file},
          {"prefs", {{"LevelNum", kLevel}, {"VibratorEnable", false}}},
          {"steps", json::array({{{"frames", 2}}, {{"dump", "start"}}})}};
}

Played Run(json text) {
  text["steps"].push_back({{"frames", 30}});
  text["steps"].push_back({{"dump", "end"}});
  Played p;
  std::string error;
  auto script = sim::ParseScript(engine::JsonText(text), &error);
  if (!script) {
    p.fault = error;
    return p;
  }
  // The text form spells bytes that are not UTF-8 as U+FFFD: the file name goes as given.
  script->board = text["board"].get<std::string>();
  std::ostringstream out, err;
  if (sim::Run(*script, {}, out, err) != 0) {
    p.fault = err.str();
    while (!p.fault.empty() && p.fault.back() == '\n') p.fault.pop_back();
    return p;
  }
  std::istringstream lines(out.str());
  std::vector<json> dumps;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) dumps.push_back(json::parse(line, nullptr, false));
  if (dumps.size() != 2 || dumps[0].is_discarded() || dumps[1].is_discarded()) {
    p.fault = "the simulator's dumps could not be read";
    return p;
  }
  auto won = [](const json& d) {
    return d.value("state", "") == "Result" && d.value("levelNum", 0) > kLevel;
  };
  p.startState = dumps[0].value("state", "");
  p.wonAtStart = won(dumps[0]);
  p.won = won(dumps[1]);
  for (const json& r : dumps[1]["ropes"]) {
    RopeEnd e;
    e.hole = r.value("hole", "");
    e.complete = r.value("complete", false);
    e.valid = r.value("valid", false);
    e.obstacle = r.value("hasObstacle", false);
    e.cross = r.value("cross", false);
    e.windings = r.contains("windings") ? static_cast<int>(r["windings"].size()) : 0;
    p.ropes.push_back(e);
  }
  return p;
}

}  // namespace

Played PlaySolution(const std::string& file) {
  json s = Base(file);
  s["steps"].push_back({{"solve", true}});
  return Run(std::move(s));
}

}  // namespace levels
