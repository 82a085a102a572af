#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/sdk/ad_behaviour.h"
#include "engine/core/world.h"

// The part the three simulated ad networks share: their behaviour, the delivery of their
// notifications on the main thread (at the start of a frame), and the one full-screen ad
// and the one banner strip on screen.
namespace sdk {

// A full-screen ad being shown.
struct Playback {
  std::string network;  // "AdMob", "Audience Network", "Unity Ads"
  AdFormat format = AdFormat::Interstitial;
  float seconds = 5;     // the countdown
  double startedAt = 0;  // real time
  bool countdownDone = false;
  std::function<void()> onCountdownEnd;       // the viewer watched it to the end
  std::function<void(bool watched)> onClose;  // closed; watched = countdown had ended
};

// One SDK call a simulated network received, for QA: what was asked and when.
struct SdkCall {
  int64_t frame = 0;
  double time = 0;      // game seconds
  std::string network;  // "AdMob", "Audience Network", "Unity Ads"
  std::string call;     // e.g. "banner load", "rewarded show"
};

// Draws what the simulator shows; headless runs have none.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void ShowFullScreen(const Playback& p) = 0;
  virtual void SetCountdown(float secondsLeft) = 0;
  virtual void HideFullScreen() = 0;
  virtual void ShowBanner(const std::string& network, float heightPixels) = 0;
  virtual void HideBanner() = 0;
};

class AdSimulator : public engine::Service {
 public:
  static AdSimulator& Get();
  AdSimulator();
  ~AdSimulator() override;

  const AdBehaviour& behaviour() const { return behaviour_; }
  AdBehaviour& behaviour() { return behaviour_; }
  void SetBehaviour(AdBehaviour b) { behaviour_ = std::move(b); }

  // Runs `fn` at the start of the first frame whose real time is at least now + delay (never
  // inside the call). Calls due in the same frame run in the order they were posted.
  void Post(std::function<void()> fn, double delaySeconds = 0);
  size_t pendingCount() const { return pending_.size(); }

  // A full-screen ad of `network` in `format`, its countdown as long as the behaviour sets
  // for rewarded videos or for the other formats; the caller adds its notifications.
  Playback FullScreen(const std::string& network, AdFormat format) const;
  // Starts a full-screen ad; false when one is already up.
  bool Play(Playback p);
  const Playback* playing() const { return playing_ ? &*playing_ : nullptr; }
  // The close button ("AdClose"): ends the ad now, a skip if the countdown is still running.
  void Close();

  // Physical pixels per density-independent unit of the simulated phone: the screen taken
  // as 360 units wide (1080 pixels: 3), at least 1.
  static float DeviceScale();

  void ShowBannerStrip(const std::string& network, float heightPixels);
  void HideBannerStrip();
  const std::string& bannerNetwork() const { return banner_; }  // empty when none
  // The strip's height in screen pixels along the bottom edge; 0 when none is up.
  float bannerHeightPixels() const { return banner_.empty() ? 0 : bannerHeight_; }

  // The networks note their load and show calls here; the simulator's dumps list them.
  void Note(const std::string& network, const std::string& call);
  const std::vector<SdkCall>& calls() const { return calls_; }
  std::vector<SdkCall> TakeCallsSinceMark();

  void SetPresenter(std::unique_ptr<AdPresenter> presenter);
  AdPresenter* presenter() const { return presenter_.get(); }

  void OnPhase(engine::FramePhase phase) override;

 private:
  struct Pending {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  double Now() const;
  void Tick();

  AdBehaviour behaviour_;
  std::vector<Pending> pending_;
  uint64_t seq_ = 0;
  std::optional<Playback> playing_;
  bool closeAtNextFrame_ = false;
  std::string banner_;
  float bannerHeight_ = 0;
  std::vector<SdkCall> calls_;
  size_t callsMark_ = 0;
  std::unique_ptr<AdPresenter> presenter_;
};

}  // namespace sdk
