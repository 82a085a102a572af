#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "ads/ad_base.h"
#include "ads/ad_task.h"
#include "ads/ad_types.h"
#include "ads/game_seam.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/platform/clock.h"

// The one place the game asks for ads: owns the network adapters, keeps one priority list
// per ad type, turns requests into tasks and applies the interstitial pacing rule.
class Ads : public engine::Component {
 public:
  static inline engine::Ptr<Ads> Instance;
  using AdapterFactory = std::function<std::shared_ptr<AdBase>()>;

  std::vector<std::shared_ptr<AdBase>> m_ads;
  std::vector<std::shared_ptr<AdBase>> m_bannerAds;
  std::vector<std::shared_ptr<AdBase>> m_interstitialAds;
  std::vector<std::shared_ptr<AdBase>> m_rewardedVideoAds;
  std::vector<std::shared_ptr<AdTask>> m_tasks;
  engine::LocalTime m_lastInterstitialTime;
  int m_lastInterstitialLevel = -100;
  int LastRewardVideoLevel = 0;

  void ShowBanner(AdCallback callback);
  void ShowInterstitial(AdCallback callback);
  void ShowRewardedVideo(AdCallback callback, AdPlacement placement);
  bool IsRewardedVideoReady(AdPlacement placement);
  bool CanPlayInterstitial() const;
  void PlayedInterstitialAds();
  void OnTaskCompleted(const std::shared_ptr<AdTask>& task);
  void Init();
  void InitControl();

  // The adapter kinds of the build, created in this order: AdMob, FBAd, UnityAd. Tests may
  // replace the list; an empty call restores the build's kinds.
  static void SetAdapterKinds(std::vector<AdapterFactory> kinds);
  static std::vector<AdapterFactory> AdapterKinds();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Sort();
  void Start(::AdType type, std::vector<std::shared_ptr<AdBase>>& list, AdCallback callback,
             AdPlacement placement);
  bool m_duplicate = false;
};
