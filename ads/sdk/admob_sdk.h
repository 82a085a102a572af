#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A desktop stand-in for the AdMob SDK: the objects and notifications the adapter uses.
// Behaviour comes from AdSimulator under the network name "admob".
namespace sdk::admob {

class MobileAds {
 public:
  static void Initialize(const std::string& appId);
  static bool initialized();
  static const std::string& appId();
  // Physical pixels per density-independent unit (by default the simulated phone's: 3 on a
  // screen 1080 pixels wide).
  static float GetDeviceScale();
  static void SetDeviceScale(float scale);
  static void Reset();  // tests
};

struct AdRequest {
  std::vector<std::string> testDevices;
  static AdRequest Plain() { return {}; }
  static AdRequest WithTestDevices(std::vector<std::string> devices) {
    return {std::move(devices)};
  }
};

struct AdSize {
  int width = 320;  // density-independent units
  int height = 50;
  bool adaptive = false;
  static AdSize Banner() { return {320, 50, false}; }
  static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
  bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

struct Reward {
  std::string Type;
  double Amount = 0;
};

// What the handlers receive as their sender and arguments, in text form.
using ClosedHandler = std::function<void(const std::string& sender, const std::string& args)>;

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  explicit InterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {}
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  void Show();
  void Destroy();
  const std::string& unitId() const { return unitId_; }
  std::string ToString() const { return "InterstitialAd(" + unitId_ + ")"; }
  int loadCount() const { return loads_; }

  ClosedHandler OnAdClosed;

 private:
  std::string unitId_;
  bool loaded_ = false, loading_ = false, destroyed_ = false;
  int loads_ = 0;
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  explicit RewardedAd(std::string unitId) : unitId_(std::move(unitId)) {}
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  void Show();
  const std::string& unitId() const { return unitId_; }
  int loadCount() const { return loads_; }

  ClosedHandler OnAdClosed;
  std::function<void(const Reward&)> OnUserEarnedReward;

 private:
  std::string unitId_;
  bool loaded_ = false, loading_ = false;
  int loads_ = 0;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::string unitId, AdSize size, AdPosition position)
      : unitId_(std::move(unitId)), size_(size), position_(position) {}
  void LoadAd(const AdRequest& request);
  void Show();
  void Destroy();
  float GetHeightInPixels() const;
  float GetWidthInPixels() const;
  // The viewer taps the banner (opens the ad).
  void Click();
  const AdSize& size() const { return size_; }
  AdPosition position() const { return position_; }
  const AdRequest& lastRequest() const { return request_; }
  bool destroyed() const { return destroyed_; }

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;

 private:
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  AdRequest request_;
  bool loaded_ = false, visible_ = true, destroyed_ = false;
};

}  // namespace sdk::admob
