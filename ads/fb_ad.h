/*
 * Holds the Audience Network adapter's state: placement ids, ad objects, load flags and the task
 * last handed over for each format. The SDK callbacks set the flags and the show methods clear
 * them, so readiness is read from here and not from the SDK objects.
 */
#pragma once
#include <map>
#include <memory>
#include <string>

#include "ads/ad_base.h"
#include "ads/sdk/audience_sdk.h"

// The Audience Network: a 50-unit banner at the bottom, interstitials, and rewarded videos
// for the skip placement only.
class FBAd : public AdBase {
 public:
  std::string id_banner;
  std::string id_interstitial;
  std::string id_revive_rewarded;
  std::string id_skip_rewarded;
  std::shared_ptr<sdk::audience::AdView> bannerAdView;
  std::shared_ptr<sdk::audience::InterstitialAd> interstitialAd;
  std::map<AdPlacement, std::shared_ptr<sdk::audience::RewardedVideoAd>> rewards;
  // No entry means no load has finished yet, true means a video is waiting, and false means the
  // last one was shown.
  std::map<AdPlacement, bool> IsVideoLoadDict;
  bool isInterstitialLoaded = false;
  // The callbacks report to these tasks, and a new request of the same format replaces the old
  // one.
  std::shared_ptr<AdTask> m_bannerTask;
  std::shared_ptr<AdTask> m_interstitialTask;
  std::shared_ptr<AdTask> m_rewardedTask;

  ::Advertiser Advertiser() const override { return ::Advertiser::FBAd; }
  void Init() override;
  bool ShowBanner(std::shared_ptr<AdTask> task) override;
  bool ShowInterstitial(std::shared_ptr<AdTask> task) override;
  bool ShowRewardedVideo(std::shared_ptr<AdTask> task) override;
  bool IsRewardedVideoReady(AdPlacement placement) override;
  void OnDestroy() override;
  void HideBanner();

 private:
  void InitInterstitial();
  void LoadInterstitial();
  void InitRewardAdVideoAll();
  std::shared_ptr<sdk::audience::RewardedVideoAd> InitRewardedVideoOne(AdPlacement placement,
                                                                       std::string placementId);
};
