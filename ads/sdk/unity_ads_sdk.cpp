/*
 * Runs placements through a small state machine: Load marks one as loading, a posted callback
 * turns that into ready or an error, and a full-screen Show uses the ready state up. The end of a
 * showing reaches listeners through Finish, either from the playback's close or from a posted
 * callback when nothing could play. The state behind this belongs to the current world. IsReady
 * also needs the start-up callback to have run, so a placement loaded before that stays unready
 * until then.
 */
#include "ads/sdk/unity_ads_sdk.h"

#include "ads/sdk/ad_simulator.h"
#include "engine/log/log.h"

namespace sdk::unityads {
namespace {

constexpr const char* kNetwork = "Unity Ads";

struct Placement {
  bool ready = false, loading = false;
  int loads = 0;
  // Set only by SetPlacementFormat; while empty, FormatOf goes by the name.
  std::optional<AdFormat> format;
};

// The SDK's state for the current world.
struct State : engine::Service {
  bool initialized = false;
  std::string gameId;
  std::vector<std::weak_ptr<IUnityAdsListener>> listeners;
  std::map<std::string, Placement> placements;
  BannerPosition bannerPosition = BannerPosition::BOTTOM_CENTER;
};
State& S() {
  return engine::World::Current().Get<State>();
}

// Iterates over a copy so that a listener may call AddListener from its callback without
// invalidating the loop; one added that way misses the current event. The locked pointer keeps a
// listener alive for the length of its call.
template <class F>
void EachListener(F f) {
  auto copy = S().listeners;
  for (auto& w : copy)
    if (auto l = w.lock()) f(*l);
}

void Finish(const std::string& id, ShowResult result) {
  EachListener([&](IUnityAdsListener& l) { l.OnUnityAdsDidFinish(id, result); });
}

}  // namespace

const char* ToString(ShowResult r) {
  switch (r) {
    case ShowResult::Failed:
      return "Failed";
    case ShowResult::Skipped:
      return "Skipped";
    case ShowResult::Finished:
      return "Finished";
  }
  return "";
}

bool Advertisement::isSupported() {
  return AdSimulator::Get().behaviour().Network("unity").supported;
}

void Advertisement::Initialize(const std::string& gameId) {
  State& s = S();
  s.gameId = gameId;
  // Starting takes a frame, as the real SDK reports it asynchronously.
  AdSimulator::Get().Post([] {
    S().initialized = true;
    // The banner placement loads itself once the SDK is up.
    Load("banner");
  });
}

bool Advertisement::isInitialized() {
  return S().initialized;
}
const std::string& Advertisement::gameId() {
  return S().gameId;
}

void Advertisement::AddListener(std::weak_ptr<IUnityAdsListener> listener) {
  S().listeners.push_back(std::move(listener));
}

void Advertisement::SetPlacementFormat(const std::string& id, AdFormat format) {
  S().placements[id].format = format;
}

// A format set explicitly wins. Otherwise "banner" is tested before "reward": "rewardedVideo"
// gives Rewarded, "video" gives Interstitial, and a name with both words gives Banner.
AdFormat Advertisement::FormatOf(const std::string& id) {
  auto& p = S().placements[id];
  if (p.format) return *p.format;
  if (id.find("banner") != std::string::npos) return AdFormat::Banner;
  if (id.find("reward") != std::string::npos) return AdFormat::Rewarded;
  return AdFormat::Interstitial;
}

int Advertisement::loadCount(const std::string& id) {
  return S().placements[id].loads;
}

void Advertisement::Load(const std::string& id) {
  Placement& p = S().placements[id];
  // A repeated call while loading or ready does nothing and is not counted, so loadCount gives
  // accepted requests.
  if (p.loading || p.ready || !isSupported()) return;
  p.loading = true;
  ++p.loads;
  AdSimulator::Get().Note(kNetwork, "load " + id);
  const FillRule r = AdSimulator::Get().behaviour().Network("unity").For(FormatOf(id));
  AdSimulator::Get().Post(
      [id, fill = r.fill] {
        Placement& q = S().placements[id];
        // Cleared before the listeners run, so one that calls Load again from OnUnityAdsDidError
        // gets a new request.
        q.loading = false;
        q.ready = fill;
        if (fill)
          EachListener([&](IUnityAdsListener& l) { l.OnUnityAdsReady(id); });
        else
          EachListener([&](IUnityAdsListener& l) { l.OnUnityAdsDidError("No fill for " + id); });
      },
      r.loadSeconds);
}

bool Advertisement::IsReady(const std::string& id) {
  return S().initialized && S().placements[id].ready;
}

void Advertisement::Show(const std::string& id, ShowOptions) {
  Placement& p = S().placements[id];
  AdSimulator::Get().Note(kNetwork, "show " + id);
  if (!IsReady(id)) {
    AdSimulator::Get().Post([id] { Finish(id, ShowResult::Failed); });
    return;
  }
  // Used up before playing: another showing needs a new Load, even if Play refuses this one.
  p.ready = false;
  Playback pb = AdSimulator::Get().FullScreen(kNetwork, FormatOf(id));
  pb.onClose = [id](bool watched) {
    Finish(id, watched ? ShowResult::Finished : ShowResult::Skipped);
  };
  if (!AdSimulator::Get().Play(std::move(pb))) {
    AdSimulator::Get().Post([id] { Finish(id, ShowResult::Failed); });
    return;
  }
  AdSimulator::Get().Post(
      [id] { EachListener([&](IUnityAdsListener& l) { l.OnUnityAdsDidStart(id); }); });
}

void Advertisement::Banner::SetPosition(BannerPosition position) {
  S().bannerPosition = position;
}
BannerPosition Advertisement::Banner::position() {
  return S().bannerPosition;
}

void Advertisement::Banner::Show(const std::string& id) {
  AdSimulator::Get().Note(kNetwork, "banner show " + id);
  if (!IsReady(id)) return;
  // At a device scale of 2 the height passed is 100. The ready flag stays set, so a banner can be
  // shown again without a reload.
  AdSimulator::Get().ShowBannerStrip(kNetwork, 50.0f * AdSimulator::DeviceScale());
  // The network reports the banner placement's showing as finished once it is up.
  AdSimulator::Get().Post([id] { Finish(id, ShowResult::Finished); });
}

void Advertisement::Banner::Hide() {
  if (AdSimulator::Get().bannerNetwork() == kNetwork) AdSimulator::Get().HideBannerStrip();
}

}  // namespace sdk::unityads
