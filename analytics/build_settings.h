#pragma once
#include <string>

#include <nlohmann/json.hpp>

// The settings that come with the build: network ids and the analytics service's keys.
// They live in config/build-settings.json under the assets root (engine::Platform::AssetsRoot).
namespace build_settings {

// The whole file, read once; an unreadable file gives an empty object (logged once).
const nlohmann::json& Get();
// One text value, e.g. Text("admob", "app_id"); empty when absent.
std::string Text(const char* section, const char* key);
// Replaces the settings (tests and tools); a null value goes back to the file.
void Override(nlohmann::json settings);
// Where the file is looked for.
std::string Path();

}  // namespace build_settings
