/*
 * Plays the Audience Network's part on AdSimulator. Each LoadAd goes through StartLoad, which
 * posts an outcome that runs the format's loaded or failed lambda; those set the flags and call
 * the ad's handlers. Show then needs a loaded, undisposed ad, and posts the impression handler so
 * that it runs after Show has returned. Posted callbacks hold weak pointers and check for
 * disposal, so a released or disposed ad hears nothing more.
 */
#include "ads/sdk/audience_sdk.h"

#include "ads/sdk/ad_simulator.h"

namespace sdk::audience {
namespace {

constexpr const char* kNetwork = "Audience Network";

const FillRule& Rule(AdFormat f) {
  // A missing "audience" entry is created here with default rules, since the non-const Network
  // inserts it.
  return AdSimulator::Get().behaviour().Network("audience").For(f);
}

void Call(const Handler& h) {
  if (h) h();
}

// Loads `ad` with the rule of `format`; on the outcome calls loaded() or failed().
template <class T>
void StartLoad(const std::shared_ptr<T>& ad, AdFormat format, bool& loading, int& loads,
               std::function<void(T&)> loaded, std::function<void(T&)> failed) {
  // Both references are the ad's own members and are used only during this call. The posted lambda
  // captures neither; the outcome lambdas clear the flag through the ad they are given.
  if (loading) return;
  loading = true;
  ++loads;
  AdSimulator::Get().Note(kNetwork, std::string(format == AdFormat::Banner         ? "banner"
                                                : format == AdFormat::Interstitial ? "interstitial"
                                                                                   : "rewarded") +
                                        " load");
  // Copied now, so changing the behaviour later does not alter a load in flight.
  const FillRule r = Rule(format);
  AdSimulator::Get().Post(
      [w = std::weak_ptr<T>(ad), fill = r.fill, loaded, failed] {
        auto self = w.lock();
        if (!self || self->disposed()) return;
        (fill ? loaded : failed)(*self);
      },
      r.loadSeconds);
}

}  // namespace

void InterstitialAd::LoadAd() {
  StartLoad<InterstitialAd>(
      shared_from_this(), AdFormat::Interstitial, loading_, loads_,
      [](InterstitialAd& a) {
        a.loading_ = false;
        a.loaded_ = true;
        Call(a.InterstitialAdDidLoad);
      },
      [](InterstitialAd& a) {
        a.loading_ = false;
        if (a.InterstitialAdDidFailWithError) a.InterstitialAdDidFailWithError("No fill");
      });
}

bool InterstitialAd::Show() {
  if (!IsValid()) return false;
  // A load serves a single showing; the next needs another LoadAd.
  loaded_ = false;
  AdSimulator::Get().Note(kNetwork, "interstitial show");
  Playback p = AdSimulator::Get().FullScreen(kNetwork, AdFormat::Interstitial);
  p.onClose = [w = weak_from_this()](bool) {
    auto self = w.lock();
    if (self && !self->disposed_) Call(self->InterstitialAdDidClose);
  };
  if (!AdSimulator::Get().Play(std::move(p))) return false;
  AdSimulator::Get().Post([w = weak_from_this()] {
    auto self = w.lock();
    if (self && !self->disposed_) Call(self->InterstitialAdWillLogImpression);
  });
  return true;
}

void RewardedVideoAd::LoadAd() {
  StartLoad<RewardedVideoAd>(
      shared_from_this(), AdFormat::Rewarded, loading_, loads_,
      [](RewardedVideoAd& a) {
        a.loading_ = false;
        a.loaded_ = true;
        Call(a.RewardedVideoAdDidLoad);
      },
      [](RewardedVideoAd& a) {
        a.loading_ = false;
        if (a.RewardedVideoAdDidFailWithError) a.RewardedVideoAdDidFailWithError("No fill");
      });
}

bool RewardedVideoAd::Show() {
  if (!IsValid()) return false;
  loaded_ = false;
  AdSimulator::Get().Note(kNetwork, "rewarded show");
  // RewardedVideoAdComplete runs when the countdown ends; an early close skips it and goes
  // straight to RewardedVideoAdDidClose.
  Playback p = AdSimulator::Get().FullScreen(kNetwork, AdFormat::Rewarded);
  // The network reports the finished video, then the close.
  p.onCountdownEnd = [w = weak_from_this()] {
    auto self = w.lock();
    if (self && !self->disposed_) Call(self->RewardedVideoAdComplete);
  };
  p.onClose = [w = weak_from_this()](bool) {
    auto self = w.lock();
    if (self && !self->disposed_) Call(self->RewardedVideoAdDidClose);
  };
  if (!AdSimulator::Get().Play(std::move(p))) return false;
  AdSimulator::Get().Post([w = weak_from_this()] {
    auto self = w.lock();
    if (self && !self->disposed_) Call(self->RewardedVideoAdWillLogImpression);
  });
  return true;
}

void AdView::LoadAd() {
  // Clearing the flag gets past StartLoad's check, so loads can overlap and each posts its own
  // outcome.
  loading_ = false;  // a banner view may be loaded again (refresh)
  StartLoad<AdView>(
      shared_from_this(), AdFormat::Banner, loading_, loads_,
      [](AdView& a) {
        a.loading_ = false;
        a.loaded_ = true;
        Call(a.AdViewDidLoad);
      },
      [](AdView& a) {
        // A failed refresh leaves loaded_ set, so the earlier banner can still be shown.
        a.loading_ = false;
        if (a.AdViewDidFailWithError) a.AdViewDidFailWithError("No fill");
      });
}

// The position is not used. loaded_ stays set, so the banner can be shown again, and each showing
// posts an impression.
bool AdView::Show(AdPosition) {
  if (!loaded_ || disposed_) return false;
  float height = size_ == AdSize::BANNER_HEIGHT_50   ? 50.f
                 : size_ == AdSize::BANNER_HEIGHT_90 ? 90.f
                                                     : 250.f;
  // On a 1080 pixel screen the scale is 3, so the 90 unit banner is 270 pixels high.
  AdSimulator::Get().ShowBannerStrip(kNetwork, height * AdSimulator::DeviceScale());
  AdSimulator::Get().Post([w = weak_from_this()] {
    auto self = w.lock();
    if (self && !self->disposed_) Call(self->AdViewWillLogImpression);
  });
  return true;
}

void AdView::Dispose() {
  // Tested before disposed_ is set, so a second Dispose leaves alone a strip put up since.
  if (!disposed_ && loaded_ && AdSimulator::Get().bannerNetwork() == kNetwork)
    AdSimulator::Get().HideBannerStrip();
  disposed_ = true;
}

void AdView::Click() {
  if (loaded_ && !disposed_) Call(AdViewDidClick);
}

}  // namespace sdk::audience
