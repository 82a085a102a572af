/*
 * Declares three ad kinds whose common state sits in AudienceAd: the load flags, the load count
 * and disposal. A caller sets the handlers, calls LoadAd, and shows the ad once the loaded handler
 * has run. Dispose ends an ad's use for good, as nothing sets the flag back.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

// A desktop stand-in for the Audience Network SDK: the objects and notifications the
// adapter uses. Behaviour comes from AdSimulator under the network name "audience".
namespace sdk::audience {

// The number is the height in density-independent units, which AdView::Show multiplies by the
// device scale.
enum class AdSize { BANNER_HEIGHT_50, BANNER_HEIGHT_90, RECTANGLE_HEIGHT_250 };
enum class AdPosition { TOP, BOTTOM };

using Handler = std::function<void()>;
using ErrorHandler = std::function<void(const std::string& error)>;

// Shared by the three kinds: an id, the scene object it is registered with, disposal.
class AudienceAd {
 public:
  explicit AudienceAd(std::string placementId) : placementId_(std::move(placementId)) {}
  virtual ~AudienceAd() = default;
  // Keeps only whether an owner was given, not the pointer, so the object's lifetime does not
  // matter here.
  void Register(engine::GameObject* owner) { registered_ = owner != nullptr; }
  bool registered() const { return registered_; }
  virtual void Dispose() { disposed_ = true; }
  bool disposed() const { return disposed_; }
  const std::string& placementId() const { return placementId_; }
  int loadCount() const { return loads_; }

 protected:
  std::string placementId_;
  bool registered_ = false, disposed_ = false, loading_ = false, loaded_ = false;
  int loads_ = 0;
};

// Must be owned by a shared_ptr before LoadAd, which calls shared_from_this and would otherwise
// throw std::bad_weak_ptr.
class InterstitialAd : public AudienceAd, public std::enable_shared_from_this<InterstitialAd> {
 public:
  using AudienceAd::AudienceAd;
  void LoadAd();
  bool Show();
  // False again after Show, which uses up the load.
  bool IsValid() const { return loaded_ && !disposed_; }

  Handler InterstitialAdDidLoad;
  ErrorHandler InterstitialAdDidFailWithError;
  Handler InterstitialAdWillLogImpression;
  Handler InterstitialAdDidClick;
  Handler InterstitialAdDidClose;
};

class RewardedVideoAd : public AudienceAd, public std::enable_shared_from_this<RewardedVideoAd> {
 public:
  using AudienceAd::AudienceAd;
  void LoadAd();
  bool Show();
  bool IsValid() const { return loaded_ && !disposed_; }

  Handler RewardedVideoAdDidLoad;
  ErrorHandler RewardedVideoAdDidFailWithError;
  Handler RewardedVideoAdWillLogImpression;
  Handler RewardedVideoAdDidClick;
  Handler RewardedVideoAdComplete;
  Handler RewardedVideoAdDidSucceed;
  Handler RewardedVideoAdDidClose;
};

class AdView : public AudienceAd, public std::enable_shared_from_this<AdView> {
 public:
  AdView(std::string placementId, AdSize size) : AudienceAd(std::move(placementId)), size_(size) {}
  void LoadAd();
  bool Show(AdPosition position);
  AdSize size() const { return size_; }
  void Click();
  // Also takes down the banner strip if this ad had loaded and the strip is this network's.
  void Dispose() override;

  Handler AdViewDidLoad;
  ErrorHandler AdViewDidFailWithError;
  Handler AdViewWillLogImpression;
  Handler AdViewDidClick;

 private:
  AdSize size_;
};

}  // namespace sdk::audience
