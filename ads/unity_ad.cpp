/*
 * Connects the game's ad tasks to placements of the Unity Ads SDK. A show call stores its task,
 * then either asks it for the next ad and returns false because the placement is not ready, or
 * starts the showing and returns true. True is not yet success: the outcome comes through
 * OnUnityAdsDidFinish, which picks the stored task by placement id and reloads the full-screen
 * placements. Init has to run first, on an object owned by a shared_ptr, for outcomes to be
 * delivered.
 */
#include "ads/unity_ad.h"

#include "ads/text_format.h"
#include "analytics/build_settings.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

using sdk::unityads::Advertisement;
using sdk::unityads::ShowResult;

void UnityAd::Init() {
  bool android = engine::World::Current().device().os == engine::OperatingSystem::Android;
  gameId = build_settings::Text("unity", android ? "game_id_android" : "game_id_ios");
  engine::Log::Info(std::string("Advertisement.isSupported: ") +
                    BoolText(Advertisement::isSupported()));
  // Without support nothing is loaded, so the show calls find no ready placement and their tasks
  // move on to the next ad.
  if (!Advertisement::isSupported()) return;
  engine::Log::Info(gameId);
  Advertisement::Initialize(gameId);
  Advertisement::AddListener(std::static_pointer_cast<UnityAd>(shared_from_this()));
  // The banner is not requested here because the SDK loads "banner" itself once it is up.
  Advertisement::Load(placementId_video);
  Advertisement::Load(placementId_revive_reward);
  Advertisement::Load(placementId_skin_reward);
  // Initialize only posts the start, so a first run logs False here.
  engine::Log::Info(BoolText(Advertisement::isInitialized()));
}

// Any placement other than SkinReward maps to the revive id. The returned reference points at a
// field of this object.
const std::string& UnityAd::GetPlacementId(AdPlacement placement) const {
  return placement == AdPlacement::SkinReward ? placementId_skin_reward : placementId_revive_reward;
}

bool UnityAd::IsRewardPlacementId(const std::string& placementId) const {
  return placementId == placementId_revive_reward || placementId == placementId_skin_reward;
}

bool UnityAd::ShowBanner(std::shared_ptr<AdTask> task) {
  m_bannerTask = std::move(task);
  if (!Advertisement::IsReady(placementId_banner)) {
    m_bannerTask->ReqNextAd();
    return false;
  }
  Advertisement::Banner::SetPosition(sdk::unityads::BannerPosition::BOTTOM_CENTER);
  Advertisement::Banner::Show(placementId_banner);
  return true;
}

bool UnityAd::ShowInterstitial(std::shared_ptr<AdTask> task) {
  m_interstitialTask = std::move(task);
  bool ready = Advertisement::IsReady(placementId_video);
  engine::Log::Info(std::string("[ShowInterstitial] Advertisement.IsReady: ") + BoolText(ready));
  if (!ready) {
    m_interstitialTask->ReqNextAd();
    return false;
  }
  Advertisement::Show(placementId_video);
  engine::Log::Info("videoId show ----------------------- ");
  return true;
}

bool UnityAd::ShowRewardedVideo(std::shared_ptr<AdTask> task) {
  m_rewardedTask = std::move(task);
  const std::string& placement = GetPlacementId(m_rewardedTask->Placement);
  bool ready = Advertisement::IsReady(placement);
  engine::Log::Info(std::string("[ShowRewardedVideo] Advertisement.IsReady: ") + BoolText(ready));
  if (!ready) {
    m_rewardedTask->ReqNextAd();
    return false;
  }
  Advertisement::Show(placement);
  engine::Log::Info("-------------------------------Show_UnityAd");
  return true;
}

bool UnityAd::IsRewardedVideoReady(AdPlacement placement) {
  return Advertisement::IsReady(GetPlacementId(placement));
}

void UnityAd::OnUnityAdsReady(const std::string&) {}
void UnityAd::OnUnityAdsDidError(const std::string&) {}
void UnityAd::OnUnityAdsDidStart(const std::string&) {}

// A skip completes a banner or interstitial task just as a full view does; a rewarded task is told
// false for a skip and true for a full view.
void UnityAd::OnUnityAdsDidFinish(const std::string& placementId, ShowResult result) {
  if (placementId == placementId_banner) {
    if (!m_bannerTask) return;
    if (result == ShowResult::Failed)
      m_bannerTask->ReqNextAd();
    else
      m_bannerTask->OnAdCompletedSuccess();
  } else if (IsRewardPlacementId(placementId)) {
    if (result == ShowResult::Failed) {
      engine::Log::Error("Video failed to show");
      if (m_rewardedTask) m_rewardedTask->ReqNextAd();
    } else if (result == ShowResult::Skipped) {
      engine::Log::Warning("Video was skipped - Do NOT reward the player");
      if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(false);
    } else {
      engine::Log::Info("Video completed - Offer a reward to the player");
      if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(true);
    }
    // Show used up the loaded ad, so the next one is requested here. If a load is already running
    // or done, the call does nothing.
    Advertisement::Load(placementId);
  } else if (placementId == placementId_video) {
    if (m_interstitialTask) {
      if (result == ShowResult::Failed)
        m_interstitialTask->ReqNextAd();
      else
        m_interstitialTask->OnAdCompletedSuccess();
    }
    Advertisement::Load(placementId_video);
  }
}
