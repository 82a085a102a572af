/*
 * Holds the AdMob adapter's state: unit ids, live ad objects and the task last handed over for
 * each format. Init must run first, as it fills the ids that the ad objects are built from.
 */
#pragma once
#include <map>
#include <memory>
#include <string>

#include "ads/ad_base.h"
#include "ads/sdk/admob_sdk.h"

// The AdMob network: adaptive banner at the bottom, interstitials, rewarded videos for every
// placement (revive and skin preloaded).
class AdMob : public AdBase {
 public:
  std::string appid;
  std::string unitid_banner;
  std::string unitid_interstitial;
  std::string unitid_revive_rewarded;
  std::string unitid_skin_rewarded;
  std::shared_ptr<sdk::admob::BannerView> bannerView;
  std::shared_ptr<sdk::admob::InterstitialAd> interstitial;
  // RequestRewardAd fills a slot as soon as it creates it, so entries are not null.
  std::map<AdPlacement, std::shared_ptr<sdk::admob::RewardedAd>> rewards;
  // The three tasks stay set after finishing; the task itself ignores late reports.
  std::shared_ptr<AdTask> m_bannerTask;
  std::shared_ptr<AdTask> m_interstitialTask;
  std::shared_ptr<AdTask> m_rewardedTask;

  ::Advertiser Advertiser() const override { return ::Advertiser::AdMob; }
  void Init() override;
  bool ShowBanner(std::shared_ptr<AdTask> task) override;
  bool ShowInterstitial(std::shared_ptr<AdTask> task) override;
  bool ShowRewardedVideo(std::shared_ptr<AdTask> task) override;
  bool IsRewardedVideoReady(AdPlacement placement) override;
  void OnDestroy() override;

 private:
  void RequestInterstitial();
  void RequestRewardAd(AdPlacement placement);
  const std::string& UnitFor(AdPlacement placement) const;
};
