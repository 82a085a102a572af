/*
 * Declares the adapter that turns task-based requests into placement showings and receives their
 * results. A request carries an AdTask but a result carries only a placement id, so the ids and
 * the stored tasks link the two. The SDK holds its listener weakly, so an owner must keep the
 * adapter alive for results to arrive.
 */
#pragma once
#include <memory>
#include <string>

#include "ads/ad_base.h"
#include "ads/sdk/unity_ads_sdk.h"

// The Unity Ads network: placements loaded and shown by name; the adapter listens to the
// SDK to learn how each showing ended.
class UnityAd : public AdBase, public sdk::unityads::IUnityAdsListener {
 public:
  std::string gameId;
  // The SDK derives formats from these names: "video" is an interstitial, "rewardedVideo" and
  // "reward_skin" are rewarded.
  std::string placementId_banner = "banner";
  std::string placementId_video = "video";
  std::string placementId_revive_reward = "rewardedVideo";
  std::string placementId_skin_reward = "reward_skin";
  // The latest task per format; a new request replaces it and receives the next result.
  std::shared_ptr<AdTask> m_bannerTask;
  std::shared_ptr<AdTask> m_interstitialTask;
  std::shared_ptr<AdTask> m_rewardedTask;

  ::Advertiser Advertiser() const override { return ::Advertiser::UnityAd; }
  void Init() override;
  bool ShowBanner(std::shared_ptr<AdTask> task) override;
  bool ShowInterstitial(std::shared_ptr<AdTask> task) override;
  bool ShowRewardedVideo(std::shared_ptr<AdTask> task) override;
  bool IsRewardedVideoReady(AdPlacement placement) override;

  void OnUnityAdsReady(const std::string& placementId) override;
  void OnUnityAdsDidError(const std::string& message) override;
  void OnUnityAdsDidStart(const std::string& placementId) override;
  void OnUnityAdsDidFinish(const std::string& placementId,
                           sdk::unityads::ShowResult result) override;

 private:
  const std::string& GetPlacementId(AdPlacement placement) const;
  bool IsRewardPlacementId(const std::string& placementId) const;
};
