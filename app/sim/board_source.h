#pragma once
#include <optional>
#include <string>

#include "engine/core/prefab.h"
#include "rope/board_data.h"

namespace sim {

// Boards for the simulator's gameplay controller: the catalogue's resource, or one file in
// place of every path. Keeps the parsed board of the last load for the solve step.
class BoardSource {
 public:
  void SetOverride(std::optional<std::string> file) { override_ = std::move(file); }
  engine::PrefabRef Load(const std::string& path, std::string* fault);
  const board::BoardData* current() const { return current_ ? &*current_ : nullptr; }
  // Why the last load gave no board ("" when it gave one or none was asked for yet).
  const std::string& lastFault() const { return lastFault_; }

 private:
  engine::PrefabRef Read(const std::string& path, std::string* fault);
  std::optional<std::string> override_;
  std::optional<board::BoardData> current_;
  std::string lastFault_;
};

}  // namespace sim
