/*
 * Serves ads through the AdMob SDK and turns its events into answers on the task being served.
 * Init reads the unit ids and preloads an interstitial and two rewarded videos; a show call stores
 * its task in a member, where the SDK callbacks later find it. If an interstitial or video is not
 * loaded, the call starts a load for a later request and hands the task on. Callbacks hold the
 * adapter weakly, so it must be owned by a shared_ptr before Init runs.
 */
#include "ads/admob.h"

#include "ads/game_seam.h"
#include "ads/text_format.h"
#include "analytics/build_settings.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

using namespace sdk::admob;

namespace {
// Gives null once the adapter is gone. The static cast is valid only when T is the class whose
// weak_from_this made the pointer.
template <class T>
std::shared_ptr<T> Lock(const std::weak_ptr<AdBase>& w) {
  return std::static_pointer_cast<T>(w.lock());
}
}  // namespace

// The ids must be read before the requests below, since each ad object is built with its unit id.
void AdMob::Init() {
  appid = build_settings::Text("admob", "app_id");
  unitid_banner = build_settings::Text("admob", "banner");
  unitid_interstitial = build_settings::Text("admob", "interstitial");
  unitid_revive_rewarded = build_settings::Text("admob", "revive_rewarded");
  unitid_skin_rewarded = build_settings::Text("admob", "skin_rewarded");
  MobileAds::Initialize(appid);
  RequestInterstitial();
  RequestRewardAd(AdPlacement::ReviveReward);
  RequestRewardAd(AdPlacement::SkinReward);
}

// SkinReward has its own unit; the other placements, SkipReward included, share the revive unit.
const std::string& AdMob::UnitFor(AdPlacement placement) const {
  return placement == AdPlacement::SkinReward ? unitid_skin_rewarded : unitid_revive_rewarded;
}

// Builds a new ad object for each load, unlike rewarded videos, whose objects are kept and
// reloaded.
void AdMob::RequestInterstitial() {
  interstitial = std::make_shared<InterstitialAd>(unitid_interstitial);
  // A shared pointer here would form a cycle: the adapter owns the ad, the ad owns this callback,
  // and the callback would own the adapter.
  interstitial->OnAdClosed = [w = weak_from_this()](const std::string& sender,
                                                    const std::string& args) {
    auto self = Lock<AdMob>(w);
    if (!self) return;
    // Success is reported when the ad closes, not when it appears, so the game hears back after
    // the player returns.
    if (self->m_interstitialTask) self->m_interstitialTask->OnAdCompletedSuccess();
    engine::Log::Info("HandleAdClosed event received. sender: " + sender + ", args: " + args);
    self->RequestInterstitial();
  };
  interstitial->LoadAd(AdRequest::Plain());
}

void AdMob::RequestRewardAd(AdPlacement placement) {
  // The reference points into the map, so assigning to it fills the slot for this placement.
  // Callbacks are attached only on first creation; later calls just load again.
  auto& ad = rewards[placement];
  if (!ad) {
    ad = std::make_shared<RewardedAd>(UnitFor(placement));
    ad->OnAdClosed = [w = weak_from_this(), placement](const std::string&, const std::string&) {
      auto self = Lock<AdMob>(w);
      if (!self) return;
      engine::Log::Info("ads Close");
      self->RequestRewardAd(placement);
      // If the reward was already reported, the task ignores this false; it counts only when the
      // video closed without one.
      if (self->m_rewardedTask) self->m_rewardedTask->OnAdCompletedSuccess(false);
    };
    ad->OnUserEarnedReward = [w = weak_from_this()](const Reward& reward) {
      auto self = Lock<AdMob>(w);
      if (!self) return;
      if (self->m_rewardedTask) self->m_rewardedTask->OnAdCompletedSuccess(true);
      engine::Log::Info("User rewarded with: " + NumberText(reward.Amount) + " " + reward.Type);
    };
  }
  ad->LoadAd(AdRequest::Plain());
}

// Returning true means only that loading began. The outcome comes through the callbacks: a load
// finishes the task, a failure passes it to the next adapter.
bool AdMob::ShowBanner(std::shared_ptr<AdTask> task) {
  m_bannerTask = std::move(task);
  // The old view is destroyed before its pointer is replaced, as the new one takes the same place
  // on screen.
  if (bannerView) bannerView->Destroy();
  const engine::Device& device = engine::World::Current().device();
  float pixels =
      device.safeArea.width > 0 ? device.safeArea.width : static_cast<float>(device.screenWidth);
  // The SDK wants density-independent units, not pixels: 1080 pixels at a scale of 2.625 give
  // 411.43, cut to 411.
  int width = static_cast<int>(pixels / MobileAds::GetDeviceScale());
  AdSize size = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(width);
  if (ads_seam::IsIpad()) size = AdSize::Banner();
  bannerView = std::make_shared<BannerView>(unitid_banner, size, AdPosition::Bottom);
  bannerView->OnAdClosed = [] {};
  bannerView->OnAdFailedToLoad = [w = weak_from_this()](const std::string& message) {
    auto self = Lock<AdMob>(w);
    if (!self) return;
    if (self->m_bannerTask) self->m_bannerTask->ReqNextAd();
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
  };
  bannerView->OnAdLoaded = [w = weak_from_this()] {
    auto self = Lock<AdMob>(w);
    if (!self) return;
    if (self->m_bannerTask) self->m_bannerTask->OnAdCompletedSuccess();
    engine::Log::Info("HandleAdLoaded event received");
    auto& view = self->bannerView;
    engine::Log::Info("Ad Height: " + NumberText(view->GetHeightInPixels()) +
                      ", width: " + NumberText(view->GetWidthInPixels()));
  };
  bannerView->OnAdOpening = [w = weak_from_this()] {
    auto self = Lock<AdMob>(w);
    // The banner may have reported success on load already; the task then ignores this second
    // report.
    if (self && self->m_bannerTask) self->m_bannerTask->OnAdCompletedSuccess();
  };
  bannerView->LoadAd(AdRequest::WithTestDevices({"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
  engine::Log::Info("admob-showbanner");
  bannerView->Show();
  return true;
}

bool AdMob::ShowInterstitial(std::shared_ptr<AdTask> task) {
  m_interstitialTask = std::move(task);
  if (!interstitial) {
    m_interstitialTask->ReqNextAd();
    return false;
  }
  if (interstitial->IsLoaded()) {
    interstitial->Show();
    return true;
  }
  // This load is too late for the current request, which moves on below, but may serve a later
  // one.
  RequestInterstitial();
  engine::Log::Info("load Interstitial fail RequestIntrstitial");
  m_interstitialTask->ReqNextAd();
  return false;
}

bool AdMob::ShowRewardedVideo(std::shared_ptr<AdTask> task) {
  m_rewardedTask = std::move(task);
  AdPlacement placement = m_rewardedTask->Placement;
  auto it = rewards.find(placement);
  // Only revive and skin are preloaded, so the first SkipReward request finds no entry;
  // RequestRewardAd then creates one that a later request can use.
  if (it != rewards.end() && it->second->IsLoaded()) {
    engine::Log::Info("rewardBasedVideo.IsLoaded: true");
    it->second->Show();
    return true;
  }
  engine::Log::Info("ShowRewardedVideo,isLoad false");
  RequestRewardAd(placement);
  m_rewardedTask->ReqNextAd();
  return false;
}

bool AdMob::IsRewardedVideoReady(AdPlacement placement) {
  // Uses find because operator[] would insert a null ad that the IsLoaded call would then
  // dereference.
  auto it = rewards.find(placement);
  return it != rewards.end() && it->second->IsLoaded();
}

void AdMob::OnDestroy() {
  // No banner view exists until the first ShowBanner, hence the check.
  if (bannerView) bannerView->Destroy();
  if (interstitial) interstitial->Destroy();
}
