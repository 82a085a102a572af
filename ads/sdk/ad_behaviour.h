#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

// How the simulated ad networks behave: per network and ad format whether a load fills and
// how many seconds of real time it takes, and how the viewer treats a full-screen ad.
//
// JSON form (assets/config/ad-networks.json, and the simulator script's "ads" key):
//   { "viewer": "finish" | "close" | "wait",
//     "interstitial_seconds": 5, "rewarded_seconds": 15,
//     "admob" | "audience" | "unity": {
//        "supported": true,                                  (unity only)
//        "banner" | "interstitial" | "rewarded": {"fill": true | "yes" | "no", "load_seconds": 1}
//     } }
// The network objects may also stand under "networks". Keys left out keep their values.
namespace sdk {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* FormatName(AdFormat f);  // "Banner", "Interstitial", "Rewarded video"

// "finish": watches to the end and closes; "close": closes at once; "wait": leaves the ad
// up until something clicks "AdClose".
enum class Viewer { Finish, Close, Wait };

struct FillRule {
  bool fill = true;
  float loadSeconds = 1.0f;
};

struct NetworkBehaviour {
  bool supported = true;
  FillRule banner, interstitial, rewarded;
  FillRule& For(AdFormat f);
  const FillRule& For(AdFormat f) const;
};

struct AdBehaviour {
  // How long a full-screen ad may play: its countdown is shown in whole seconds.
  static constexpr double kMostSeconds = 3600;

  std::map<std::string, NetworkBehaviour> networks;  // "admob", "audience", "unity"
  Viewer viewer = Viewer::Finish;
  float interstitialSeconds = 5;  // 0..kMostSeconds
  float rewardedSeconds = 15;     // 0..kMostSeconds

  NetworkBehaviour& Network(const std::string& name) { return networks[name]; }
  const NetworkBehaviour& Network(const std::string& name) const;
};

// Applies a JSON object on top of `base`; unknown keys are ignored, bad values logged.
AdBehaviour ParseAdBehaviour(const nlohmann::json& j, AdBehaviour base = {});
// The first fault of `j` against the form above, named from `at` (e.g.
// "ads.admob.banner.fill: must be ..."); empty when it has none. Unknown keys are faults.
std::string CheckAdBehaviour(const nlohmann::json& j, const std::string& at);
// Reads a file of that form; a missing or unreadable file gives `base` (logged).
AdBehaviour LoadAdBehaviourFile(const std::string& path, AdBehaviour base = {});
// assets/config/ad-networks.json under the asset folder.
std::string DefaultAdBehaviourPath();

}  // namespace sdk
