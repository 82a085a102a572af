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
//
// For screens: every Show* call returns at once; the outcome arrives on a later frame
// through the callback (isReqSucc, isRewarded), exactly once per request:
//   interstitial   (true, false) one was shown and closed; (false, false) none to show.
//   rewarded video (true, true) watched to the end: grant the reward; (true, false) shown
//                  but closed early or skipped; (false, false) no network had a video.
// A callback may outlive its screen: capture a handle that turns null (engine::Ptr), not a
// raw pointer. Errors thrown by a callback are logged as warnings and go no further.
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
  // The level on which the player last went through a rewarded video (whatever its
  // outcome). Screens set it when a rewarded video reports; no interstitial on that level.
  int LastRewardVideoLevel = 0;

  void ShowBanner(AdCallback callback);
  // Does not apply the pacing rule: ask CanPlayInterstitial first.
  void ShowInterstitial(AdCallback callback);
  void ShowRewardedVideo(AdCallback callback, AdPlacement placement);
  // Whether some network has a video for `placement` loaded right now.
  bool IsRewardedVideoReady(AdPlacement placement);
  // The pacing rule, from the remote settings read afresh: false when "show_ad" is off, on
  // LastRewardVideoLevel, below "in_startlv"; then by levels ("in_ruler" not 0: at least
  // "in_played" levels since the last recorded interstitial) or by time (more than
  // "in_interval" seconds since it, or since start-up).
  bool CanPlayInterstitial() const;
  // Records an interstitial as shown now, on the current level: call it when an
  // interstitial request reports isReqSucc.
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
  bool duplicate_ = false;
};
