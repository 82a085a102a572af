#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// JSON as text for anything the game writes out (dumps, recordings, event files). Texts
// come from the player's store, file names and board files, and may hold bytes that are
// not UTF-8: each such byte becomes U+FFFD instead of aborting the whole write.
inline std::string JsonText(const nlohmann::json& j, int indent = -1) {
  return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
