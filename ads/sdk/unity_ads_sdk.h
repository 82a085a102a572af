#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/sdk/ad_behaviour.h"
#include "engine/core/world.h"

// A desktop stand-in for the Unity Ads SDK: placements loaded and shown by name, and a
// listener told how each showing ended. Behaviour comes from AdSimulator under "unity"
// (with "supported": false the SDK reports itself unsupported).
namespace sdk::unityads {

enum class ShowResult { Failed, Skipped, Finished };
const char* ToString(ShowResult r);
enum class BannerPosition { TOP_CENTER, BOTTOM_CENTER };
struct ShowOptions {};

class IUnityAdsListener {
 public:
  virtual ~IUnityAdsListener() = default;
  virtual void OnUnityAdsReady(const std::string& placementId) = 0;
  virtual void OnUnityAdsDidError(const std::string& message) = 0;
  virtual void OnUnityAdsDidStart(const std::string& placementId) = 0;
  virtual void OnUnityAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class Advertisement {
 public:
  static bool isSupported();
  static void Initialize(const std::string& gameId);
  static bool isInitialized();
  static const std::string& gameId();
  // Listeners are held weakly: one that is gone is skipped.
  static void AddListener(std::weak_ptr<IUnityAdsListener> listener);
  static void Load(const std::string& placementId);
  static bool IsReady(const std::string& placementId);
  static void Show(const std::string& placementId, ShowOptions options = {});
  // Which format a placement serves: names containing "banner" are banners, names
  // containing "reward" rewarded videos, the rest interstitials, unless set here.
  static void SetPlacementFormat(const std::string& placementId, AdFormat format);
  static AdFormat FormatOf(const std::string& placementId);
  static int loadCount(const std::string& placementId);

  class Banner {
   public:
    static void SetPosition(BannerPosition position);
    static BannerPosition position();
    static void Show(const std::string& placementId);
    static void Hide();
  };
};

}  // namespace sdk::unityads
