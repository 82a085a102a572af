/*
 * Chooses the desktop's file paths and passes service options to the simulated ads and analytics;
 * one source of remote settings is used, given values winning over the file.
 */
#include "app/scene/game_services.h"

#include "ads/sdk/ui_ad_presenter.h"
#include "analytics/build_settings.h"
#include "analytics/sdk/game_analytics.h"

namespace app {

std::string DefaultRemoteSettingsPath() {
  const std::string settings = build_settings::Path();  // .../config/build-settings.json
  // Without a slash, rfind's npos plus 1 wraps to 0 and the bare file name is left.
  return settings.substr(0, settings.rfind('/') + 1) + "remote-settings.json";
}

ServiceOptions DesktopServiceOptions() {
  ServiceOptions o;
  o.analyticsPath = sdk::GameAnalytics::DefaultEventsPath();
  o.remoteFile = DefaultRemoteSettingsPath();
  return o;
}

void SetUpServices(const ServiceOptions& options) {
  sdk::SetUpSimulatedAds(options.ads, options.adWidgets);

  sdk::GameAnalytics& ga = sdk::GameAnalytics::Get();
  ga.SetEventsPath(options.analyticsPath);
  // Set before the analytics wrapper starts the SDK; the delay counts from that start.
  if (options.remote) {
    ga.SetRemoteDelay(options.remoteDelay.value_or(0));
    ga.SetRemoteSettings(*options.remote);
  } else if (!options.remoteFile.empty() && ga.LoadRemoteSettingsFile(options.remoteFile) &&
             options.remoteDelay) {
    // Set after the load, and only if it succeeded, so an explicit delay replaces the file's own.
    ga.SetRemoteDelay(*options.remoteDelay);
  }
}

}  // namespace app
