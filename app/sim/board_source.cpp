/*
 * Turns a board path into a prefab and keeps the parsed board data for later use. Load clears the
 * last fault and calls Read, which takes the text from the override file or the resources, parses
 * it and builds the prefab only once the text has parsed.
 */
#include "app/sim/board_source.h"

#include <fstream>
#include <sstream>

#include "engine/resources/resources.h"
#include "rope/board_builder.h"

namespace sim {

engine::PrefabRef BoardSource::Load(const std::string& path, std::string* fault) {
  lastFault_.clear();
  engine::PrefabRef prefab = Read(path, &lastFault_);
  if (fault) *fault = lastFault_;
  return prefab;
}

engine::PrefabRef BoardSource::Read(const std::string& path, std::string* fault) {
  // Dropped first, so that a read or parse that fails leaves no earlier board in current().
  current_.reset();
  std::string text, file;
  if (override_) {
    file = *override_;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      if (fault) *fault = file + ": cannot read the file";
      return nullptr;
    }
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
  } else {
    file = path + ".json";
    auto t = engine::Resources::ReadText(path, ".json");
    if (!t) {
      if (fault) *fault = file + ": no such board";
      return nullptr;
    }
    text = std::move(*t);
  }
  std::string error;
  current_ = board::ParseBoard(text, file, &error);
  if (!current_) {
    if (fault) *fault = error;
    return nullptr;
  }
  return override_ ? board::BuildPrefab(*current_) : board::LoadStagePrefab(path, fault);
}

}  // namespace sim
