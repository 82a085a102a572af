#pragma once
#include <memory>

#include "ads/ad_task.h"
#include "ads/ad_types.h"

// What every network adapter offers the facade. The base declines every request by passing
// it to the next adapter.
class AdBase : public std::enable_shared_from_this<AdBase> {
 public:
  virtual ~AdBase() = default;

  int BannerOrder = -1;
  int InterstitialOrder = -1;
  int RewardedVideoOrder = -1;

  virtual ::Advertiser Advertiser() const = 0;
  virtual void Init() = 0;
  virtual bool ShowBanner(std::shared_ptr<AdTask> task);
  virtual bool ShowInterstitial(std::shared_ptr<AdTask> task);
  virtual bool ShowRewardedVideo(std::shared_ptr<AdTask> task);
  virtual bool IsRewardedVideoReady(AdPlacement placement);
  virtual void OnDestroy() {}
};
