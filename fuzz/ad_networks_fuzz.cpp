// The ad network settings file (assets/config/ad-networks.json, and a simulator script's
// "ads" object): any file loads over the defaults or is refused, and the behaviour that
// comes out has a known viewer and load times the simulated networks can wait for.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ads/sdk/ad_behaviour.h"
#include "fuzz/memfile.h"
#include "fuzz/quiet_log.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "ad behaviour invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::MemFile file(data, size);
  sdk::AdBehaviour b = sdk::LoadAdBehaviourFile(file.path());
  Require(b.viewer == sdk::Viewer::Finish || b.viewer == sdk::Viewer::Close ||
              b.viewer == sdk::Viewer::Wait,
          "known viewer");
  for (float s : {b.interstitialSeconds, b.rewardedSeconds})
    Require(s >= 0 && s <= sdk::AdBehaviour::kMostSeconds, "ad length within 0..3600 s");
  for (const auto& [name, n] : b.networks) {
    Require(name == "admob" || name == "audience" || name == "unity", "known network");
    for (auto f : {sdk::AdFormat::Banner, sdk::AdFormat::Interstitial, sdk::AdFormat::Rewarded})
      Require(n.For(f).loadSeconds >= 0 && !std::isnan(n.For(f).loadSeconds),
              "load time not negative");
  }
  // The same object applied twice over itself must not change anything the second time.
  nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (j.is_object()) {
    sdk::AdBehaviour again = sdk::ParseAdBehaviour(j, b);
    Require(again.viewer == b.viewer && again.networks.size() == b.networks.size(),
            "applying a file twice is the same as once");
  }
  return 0;
}
