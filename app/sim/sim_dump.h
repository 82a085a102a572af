#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One dump line of the simulator: the game as QA sees it (fields in docs/sim.md).
class RopeHole;

namespace sim {

struct DumpInputs {
  std::string label;
  std::vector<std::string> log;                     // lines since the previous dump
  nlohmann::json sounds = nlohmann::json::array();  // sound requests since then
};

nlohmann::json BuildDump(const DumpInputs& in);

// The board file's id of a piece: the builder names objects "<Kind> <id>".
std::string PieceId(const std::string& objectName, const std::string& kind);
std::string HoleId(const RopeHole& hole);

// "#RRGGBBAA".
std::string ColorText(float r, float g, float b, float a);

}  // namespace sim
