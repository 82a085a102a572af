#pragma once
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The stand-ins for the ad networks, the analytics service and its remote settings, set up
// in the current world before the main scene is built (the scene's ads and analytics start
// at creation and read them at once).
namespace app {

struct ServiceOptions {
  // Ad network behaviour: assets/config/ad-networks.json, then these overrides (an object
  // of the same form, or null).
  nlohmann::json ads;
  // Draw test ads with UI widgets ("AdOverlay", "AdClose", "AdBanner").
  bool adWidgets = true;
  // Analytics events file (one JSON object a line); empty keeps the events in memory.
  std::string analyticsPath;
  // Remote settings: these values when given, else the file when named, else they never
  // become ready and every setting reads its default.
  std::optional<std::map<std::string, std::string>> remote;
  std::string remoteFile;
  // Real seconds from start until the settings are ready; unset: the file's own delay, or 0.
  std::optional<double> remoteDelay;
};

// What the desktop game uses: events in the user's data folder, remote settings from
// assets/config/remote-settings.json.
ServiceOptions DesktopServiceOptions();
std::string DefaultRemoteSettingsPath();

void SetUpServices(const ServiceOptions& options);

}  // namespace app
