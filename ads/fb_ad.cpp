/*
 * Serves ads through the Audience Network SDK. Init builds one interstitial and one rewarded video
 * and loads them; their load callbacks set flags, and a show call checks the flag, shows the ad
 * and clears it. Closing an ad loads the same object again for the next request. Results reach the
 * game through the task stored by the latest show call, and the callbacks find the adapter through
 * a weak pointer, so it must be owned by a shared_ptr before Init.
 */
#include "ads/fb_ad.h"

#include "ads/ads.h"
#include "analytics/build_settings.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"

using namespace sdk::audience;

namespace {
// Null once the adapter is gone, which the callbacks take as a sign to do nothing.
std::shared_ptr<FBAd> Lock(const std::weak_ptr<AdBase>& w) {
  return std::static_pointer_cast<FBAd>(w.lock());
}
// Ads are registered to the facade's game object, which is kept across scenes. Ads::Awake sets
// Instance before it starts the adapters, so the object is found during Init; without a facade
// this returns null.
engine::GameObject* Owner() {
  Ads* ads = Ads::Instance;
  return ads ? ads->gameObject() : nullptr;
}
void Log(const std::string& text) {
  engine::Log::Info(text);
}
}  // namespace

void FBAd::Init() {
  id_banner = build_settings::Text("audience", "banner");
  id_interstitial = build_settings::Text("audience", "interstitial");
  id_revive_rewarded = build_settings::Text("audience", "revive_rewarded");
  id_skip_rewarded = build_settings::Text("audience", "skip_rewarded");
  // Creates the object that LoadInterstitial uses without a null check, so it must come first.
  InitInterstitial();
  LoadInterstitial();
  InitRewardAdVideoAll();
}

void FBAd::InitInterstitial() {
  interstitialAd = std::make_shared<InterstitialAd>(id_interstitial);
  interstitialAd->Register(Owner());
  auto w = weak_from_this();
  interstitialAd->InterstitialAdDidLoad = [w] {
    auto self = Lock(w);
    if (!self) return;
    Log("Interstitial ad loaded.");
    // ShowInterstitial relies on this flag alone to know that an ad is ready.
    self->isInterstitialLoaded = true;
  };
  interstitialAd->InterstitialAdDidFailWithError = [](const std::string& error) {
    Log("Interstitial ad failed to load with error: " + error);
  };
  interstitialAd->InterstitialAdWillLogImpression = [] {
    Log("Interstitial ad logged impression.");
  };
  interstitialAd->InterstitialAdDidClick = [] { Log("Interstitial ad clicked."); };
  // Reports success when the ad is closed, then loads the next one into the same object.
  interstitialAd->InterstitialAdDidClose = [w] {
    auto self = Lock(w);
    if (!self) return;
    Log("Interstitial ad closed.");
    if (self->m_interstitialTask) self->m_interstitialTask->OnAdCompletedSuccess();
    self->LoadInterstitial();
  };
}

void FBAd::LoadInterstitial() {
  interstitialAd->LoadAd();
}

void FBAd::InitRewardAdVideoAll() {
  rewards[AdPlacement::SkipReward] =
      InitRewardedVideoOne(AdPlacement::SkipReward, id_skip_rewarded);
}

// Builds the ad for one placement, wires its callbacks and starts the first load. The caller
// stores the result in `rewards`, which is what keeps it alive.
std::shared_ptr<RewardedVideoAd> FBAd::InitRewardedVideoOne(AdPlacement placement,
                                                            std::string placementId) {
  auto ad = std::make_shared<RewardedVideoAd>(std::move(placementId));
  ad->Register(Owner());
  auto w = weak_from_this();
  // The close callback needs the ad itself; a shared pointer held by the ad's own callback would
  // keep the ad from ever being freed.
  std::weak_ptr<RewardedVideoAd> weakAd = ad;
  ad->RewardedVideoAdDidLoad = [w, placement] {
    auto self = Lock(w);
    if (!self) return;
    Log("RewardedVideo ad loaded.");
    // Creates the entry on the first load, so a placement with no entry has never finished
    // loading.
    self->IsVideoLoadDict[placement] = true;
  };
  ad->RewardedVideoAdDidFailWithError = [](const std::string& error) {
    Log("RewardedVideo ad failed to load with error: " + error);
  };
  ad->RewardedVideoAdWillLogImpression = [] { Log("RewardedVideo ad logged impression."); };
  ad->RewardedVideoAdDidClick = [] { Log("RewardedVideo ad clicked."); };
  ad->RewardedVideoAdComplete = [w] {
    auto self = Lock(w);
    if (!self) return;
    // Completion and success both report a reward; whichever comes first finishes the task and the
    // other is ignored.
    if (self->m_rewardedTask) self->m_rewardedTask->OnAdCompletedSuccess(true);
    Log("RewardedVideo ad complete.");
  };
  ad->RewardedVideoAdDidSucceed = [w] {
    auto self = Lock(w);
    if (!self) return;
    if (self->m_rewardedTask) self->m_rewardedTask->OnAdCompletedSuccess(true);
    Log("RewardedVideo ad Succeed.");
  };
  ad->RewardedVideoAdDidClose = [w, weakAd] {
    auto self = Lock(w);
    if (!self) return;
    // Counts as closed without a reward only if neither callback above has finished the task
    // before.
    if (self->m_rewardedTask) self->m_rewardedTask->OnAdCompletedSuccess(false);
    Log("RewardedVideo ad closed.");
    if (auto a = weakAd.lock()) a->LoadAd();
  };
  // Loading starts last, when the callbacks are in place to receive its outcome.
  ad->LoadAd();
  return ad;
}

// Builds a new view for every request. True means loading has begun; the callbacks decide whether
// the task succeeds or moves on.
bool FBAd::ShowBanner(std::shared_ptr<AdTask> task) {
  m_bannerTask = std::move(task);
  if (bannerAdView) bannerAdView->Dispose();
  bannerAdView = std::make_shared<AdView>(id_banner, AdSize::BANNER_HEIGHT_50);
  bannerAdView->Register(Owner());
  auto w = weak_from_this();
  std::weak_ptr<AdView> weakView = bannerAdView;
  bannerAdView->AdViewDidLoad = [w, weakView] {
    auto self = Lock(w);
    if (!self) return;
    Log("FacebookBannerAd view loaded.");
    // The view appears only once it has loaded. The weak pointer ties the callback to its own
    // view, not to one that may have replaced it in bannerAdView.
    if (auto v = weakView.lock()) v->Show(AdPosition::BOTTOM);
    if (self->m_bannerTask) self->m_bannerTask->OnAdCompletedSuccess();
  };
  bannerAdView->AdViewDidFailWithError = [w](const std::string& error) {
    auto self = Lock(w);
    if (!self) return;
    Log("Ad view failed to load with error: " + error);
    // A failed load hands the request to the next adapter, although ShowBanner had already
    // returned true.
    if (self->m_bannerTask) self->m_bannerTask->ReqNextAd();
  };
  bannerAdView->AdViewWillLogImpression = [] { Log("Ad view logged impression."); };
  bannerAdView->AdViewDidClick = [] { Log("Ad view clicked."); };
  bannerAdView->LoadAd();
  return true;
}

bool FBAd::ShowInterstitial(std::shared_ptr<AdTask> task) {
  m_interstitialTask = std::move(task);
  // The flag is used up by showing, so the next request waits for a new load to set it again.
  if (isInterstitialLoaded) {
    interstitialAd->Show();
    isInterstitialLoaded = false;
    return true;
  }
  // Loads for a later request; the current one goes to the next adapter.
  LoadInterstitial();
  m_interstitialTask->ReqNextAd();
  return false;
}

bool FBAd::ShowRewardedVideo(std::shared_ptr<AdTask> task) {
  m_rewardedTask = std::move(task);
  AdPlacement placement = m_rewardedTask->Placement;
  auto video = rewards.find(placement);
  auto flag = IsVideoLoadDict.find(placement);
  // Both entries are needed. A placement without a video has neither, and one whose first load has
  // not finished has no flag, so no second load is started for it.
  if (video != rewards.end() && flag != IsVideoLoadDict.end()) {
    if (flag->second) {
      video->second->Show();
      flag->second = false;
      return true;
    }
    Log("FBADS—ShowRewardedVideo,isLoad false,request again...");
    // The entry exists but is false, meaning the last loaded video was already shown: ask for
    // another, then let the task move on below.
    video->second->LoadAd();
  }
  m_rewardedTask->ReqNextAd();
  return false;
}

bool FBAd::IsRewardedVideoReady(AdPlacement placement) {
  // find keeps a query from adding an entry, which ShowRewardedVideo would read as an ad that had
  // loaded before.
  auto flag = IsVideoLoadDict.find(placement);
  return rewards.count(placement) && flag != IsVideoLoadDict.end() && flag->second;
}

void FBAd::HideBanner() {
  if (bannerAdView) {
    bannerAdView->Dispose();
    // Clearing the pointer keeps ShowBanner and OnDestroy from disposing the same view again.
    bannerAdView.reset();
  }
}

void FBAd::OnDestroy() {
  // The banner is created on request, so it may not exist at this point.
  if (bannerAdView) bannerAdView->Dispose();
  if (interstitialAd) interstitialAd->Dispose();
  for (auto& [placement, video] : rewards) video->Dispose();
  Log("FBAd was destroyed!");
}
