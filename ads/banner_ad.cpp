/*
 * Keeps one BannerAd alive across scenes and runs its retry loop: Require asks Ads for a banner,
 * and Callback schedules the next Require if that failed. The first success ends the loop.
 */
#include "ads/banner_ad.h"

#include "ads/ads.h"
#include "analytics/ga_wrapper.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

void BannerAd::Awake() {
  if (Instance && Instance.get() != this) {
    duplicate_ = true;
    world().Destroy(gameObject());
    return;
  }
  world().KeepAcrossScenes(gameObject());
  Instance = this;
}

void BannerAd::Start() {
  if (duplicate_) return;
  if (GAWrapper::ShowAd()) Require();
}

void BannerAd::Require() {
  Ads* ads = Ads::Instance;
  if (!ads) return;
  // The answer may come after this component is destroyed; the Ptr then reads null and the result
  // is dropped.
  engine::Ptr<BannerAd> self(this);
  ads->ShowBanner([self](bool succ, bool reward) {
    if (BannerAd* b = self) b->Callback(succ, reward);
  });
}

void BannerAd::Callback(bool succ, bool) {
  if (!succ) Invoke([this] { Require(); }, 0.5f);
}
