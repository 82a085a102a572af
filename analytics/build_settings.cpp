/*
 * Loads the JSON settings on first use into one cached value that Override can replace or clear.
 */
#include "analytics/build_settings.h"

#include <fstream>
#include <optional>

#include "engine/log/log.h"
#include "engine/platform/platform.h"

namespace build_settings {
namespace {

std::optional<nlohmann::json>& Cache() {
  static std::optional<nlohmann::json> cache;
  return cache;
}

nlohmann::json ReadFile() {
  std::ifstream in(Path());
  if (!in) {
    engine::Log::Warning("Build settings not found: " + Path());
    return nlohmann::json::object();
  }
  // With exceptions turned off, malformed text gives a discarded value, which fails is_object()
  // just as an array would.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) {
    engine::Log::Warning("Build settings unreadable: " + Path());
    return nlohmann::json::object();
  }
  return j;
}

}  // namespace

std::string Path() {
  return engine::Platform::AssetsRoot() + "/config/build-settings.json";
}

// A failed read is cached too, as an empty object. Do not keep the returned reference across
// Override, which changes or destroys what it refers to.
const nlohmann::json& Get() {
  if (!Cache()) Cache() = ReadFile();
  return *Cache();
}

std::string Text(const char* section, const char* key) {
  const nlohmann::json& all = Get();
  auto s = all.find(section);
  if (s == all.end() || !s->is_object()) return {};
  auto v = s->find(key);
  if (v == s->end() || !v->is_string()) return {};
  return v->get<std::string>();
}

void Override(nlohmann::json settings) {
  if (settings.is_null())
    Cache().reset();
  else
    Cache() = std::move(settings);
}

}  // namespace build_settings
