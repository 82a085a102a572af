#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One dump line of the simulator: the game as QA sees it (fields in docs/sim.md).
namespace sim {

struct DumpInputs {
  std::string label;
  std::vector<std::string> log;  // lines since the previous dump
};

nlohmann::json BuildDump(const DumpInputs& in);

// "#RRGGBBAA".
std::string ColorText(float r, float g, float b, float a);

}  // namespace sim
