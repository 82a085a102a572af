/*
 * Acts out AdMob's interstitial, rewarded and banner objects on top of AdSimulator. A load copies
 * the fill rule and posts its outcome with the rule's delay; the outcome sets loaded_, which a
 * full-screen Show uses up and a banner keeps. The callbacks hold weak pointers, so they do
 * nothing once the ad is gone, and they reach only objects owned by a shared_ptr. The app id and
 * scale sit in one static state that lasts until Reset.
 */
#include "ads/sdk/admob_sdk.h"

#include <algorithm>
#include <cmath>

#include "ads/sdk/ad_simulator.h"
#include "engine/log/log.h"

namespace sdk::admob {
namespace {

constexpr const char* kNetwork = "AdMob";

struct State {
  bool initialized = false;
  std::string appId;
  float scale = 0;  // 0: the simulated phone's
};
State& S() {
  static State s;
  return s;
}

const FillRule& Rule(AdFormat f) {
  // The non-const Network inserts a missing "admob" entry with the defaults: filled, after 1
  // second.
  return AdSimulator::Get().behaviour().Network("admob").For(f);
}

}  // namespace

void MobileAds::Initialize(const std::string& appId) {
  S().initialized = true;
  S().appId = appId;
}
bool MobileAds::initialized() {
  return S().initialized;
}
const std::string& MobileAds::appId() {
  return S().appId;
}
float MobileAds::GetDeviceScale() {
  return S().scale > 0 ? S().scale : AdSimulator::DeviceScale();
}
void MobileAds::SetDeviceScale(float scale) {
  // Zero or less becomes 1, not the simulated phone's scale; only Reset brings that back.
  S().scale = scale > 0 ? scale : 1.0f;
}
void MobileAds::Reset() {
  S() = State{};
}

// A width of 320 gives 48, raised to 50; 411 gives 62; 800 gives 120, cut to 90.
AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
  // Anchored adaptive banners are about 15% as high as wide, within 50..90 units.
  int h = std::clamp(static_cast<int>(width * 0.15f + 0.5f), 50, 90);
  return {width, h, true};
}

void InterstitialAd::LoadAd(const AdRequest&) {
  if (destroyed_ || loading_) return;
  loading_ = true;
  ++loads_;
  AdSimulator::Get().Note(kNetwork, "interstitial load");
  const FillRule r = Rule(AdFormat::Interstitial);
  AdSimulator::Get().Post(
      [w = weak_from_this(), fill = r.fill] {
        auto self = w.lock();
        if (!self || self->destroyed_) return;
        self->loading_ = false;
        // Without a fill this also clears an ad loaded earlier, and no handler reports it; callers
        // learn it from IsLoaded.
        self->loaded_ = fill;
      },
      r.loadSeconds);
}

void InterstitialAd::Show() {
  if (!loaded_ || destroyed_) return;
  loaded_ = false;
  AdSimulator::Get().Note(kNetwork, "interstitial show");
  Playback p = AdSimulator::Get().FullScreen(kNetwork, AdFormat::Interstitial);
  p.onClose = [w = weak_from_this()](bool) {
    auto self = w.lock();
    if (self && !self->destroyed_ && self->OnAdClosed)
      self->OnAdClosed(self->ToString(), "EventArgs");
  };
  AdSimulator::Get().Play(std::move(p));
}

void InterstitialAd::Destroy() {
  // An ad already on screen keeps playing, but this flag holds back its OnAdClosed.
  destroyed_ = true;
  loaded_ = false;
}

void RewardedAd::LoadAd(const AdRequest&) {
  if (loading_) return;
  loading_ = true;
  ++loads_;
  AdSimulator::Get().Note(kNetwork, "rewarded load");
  const FillRule r = Rule(AdFormat::Rewarded);
  AdSimulator::Get().Post(
      [w = weak_from_this(), fill = r.fill] {
        auto self = w.lock();
        if (!self) return;
        self->loading_ = false;
        self->loaded_ = fill;
      },
      r.loadSeconds);
}

// Leaving before the countdown ends gives OnAdClosed alone, without the reward.
void RewardedAd::Show() {
  if (!loaded_) return;
  loaded_ = false;
  AdSimulator::Get().Note(kNetwork, "rewarded show");
  Playback p = AdSimulator::Get().FullScreen(kNetwork, AdFormat::Rewarded);
  // The reward comes as the video ends, the close when the viewer leaves it.
  p.onCountdownEnd = [w = weak_from_this()] {
    auto self = w.lock();
    if (self && self->OnUserEarnedReward) self->OnUserEarnedReward(Reward{"coins", 1});
  };
  p.onClose = [w = weak_from_this()](bool) {
    auto self = w.lock();
    if (self && self->OnAdClosed)
      self->OnAdClosed("RewardedAd(" + self->unitId_ + ")", "EventArgs");
  };
  AdSimulator::Get().Play(std::move(p));
}

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  request_ = request;
  AdSimulator::Get().Note(kNetwork, "banner load");
  const FillRule r = Rule(AdFormat::Banner);
  AdSimulator::Get().Post(
      [w = weak_from_this(), fill = r.fill] {
        auto self = w.lock();
        if (!self || self->destroyed_) return;
        if (fill) {
          // visible_ starts true, so a banner appears on load without Show, and the strip is up
          // before OnAdLoaded runs. A later load without a fill leaves loaded_ and the strip as
          // they were.
          self->loaded_ = true;
          if (self->visible_)
            AdSimulator::Get().ShowBannerStrip(kNetwork, self->GetHeightInPixels());
          if (self->OnAdLoaded) self->OnAdLoaded();
        } else if (self->OnAdFailedToLoad) {
          self->OnAdFailedToLoad("No fill");
        }
      },
      r.loadSeconds);
}

void BannerView::Show() {
  visible_ = true;
  if (loaded_ && !destroyed_) AdSimulator::Get().ShowBannerStrip(kNetwork, GetHeightInPixels());
}

void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // The strip may by now belong to another network, which must keep it.
  if (loaded_ && AdSimulator::Get().bannerNetwork() == kNetwork)
    AdSimulator::Get().HideBannerStrip();
}

// Whole pixels, as a device reports them.
float BannerView::GetHeightInPixels() const {
  // A height of 62 at a scale of 2.625 is 162.75, reported as 163.
  return std::round(static_cast<float>(size_.height) * MobileAds::GetDeviceScale());
}
float BannerView::GetWidthInPixels() const {
  return std::round(static_cast<float>(size_.width) * MobileAds::GetDeviceScale());
}

void BannerView::Click() {
  if (loaded_ && !destroyed_ && OnAdOpening) OnAdOpening();
}

}  // namespace sdk::admob
