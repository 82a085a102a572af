/*
 * Runs the facade through which ads are requested. Awake makes one instance permanent and starts
 * the adapters, and Sort arranges them into a priority list for each ad type. Each show call
 * becomes a task that walks its list and stays in m_tasks until its callback is due.
 * CanPlayInterstitial decides on pacing from the level and time that PlayedInterstitialAds
 * records, so the caller has to report each interstitial shown.
 */
#include "ads/ads.h"

#include <algorithm>
#include <array>
#include <exception>

#include "ads/admob.h"
#include "ads/fb_ad.h"
#include "ads/unity_ad.h"
#include "analytics/ga_wrapper.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace {

// The three rows hold the same order today, but each ad type has its own.
constexpr std::array<Advertiser, 3> kBannerOrder = {Advertiser::AdMob, Advertiser::UnityAd,
                                                    Advertiser::FBAd};
constexpr std::array<Advertiser, 3> kInterstitialOrder = {Advertiser::AdMob, Advertiser::UnityAd,
                                                          Advertiser::FBAd};
constexpr std::array<Advertiser, 3> kRewardedVideoOrder = {Advertiser::AdMob, Advertiser::UnityAd,
                                                           Advertiser::FBAd};

// Holds the replacement list; empty means the build's own kinds are used. Being a function-local
// static, it is ready even if called during static initialisation.
std::vector<Ads::AdapterFactory>& Kinds() {
  static std::vector<Ads::AdapterFactory> kinds;
  return kinds;
}

}  // namespace

void Ads::SetAdapterKinds(std::vector<AdapterFactory> kinds) {
  Kinds() = std::move(kinds);
}

std::vector<Ads::AdapterFactory> Ads::AdapterKinds() {
  if (!Kinds().empty()) return Kinds();
  return {[] { return std::make_shared<AdMob>(); }, [] { return std::make_shared<FBAd>(); },
          [] { return std::make_shared<UnityAd>(); }};
}

void Ads::Awake() {
  if (Instance && Instance.get() != this) {
    // The first instance stays in charge; the mark tells OnDestroy that this one never started any
    // adapters.
    duplicate_ = true;
    world().Destroy(gameObject());
    return;
  }
  // Set before Init, because adapters may look up the facade while starting, as FBAd does to find
  // its owner object.
  Instance = this;
  world().KeepAcrossScenes(gameObject());
  // An adapter that fails to start leaves the lists empty; every request then reports
  // (false, false). The engine would log it; it must not end the game.
  try {
    Init();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Ads.Init failed: ") + e.what());
  }
}

void Ads::OnDestroy() {
  if (duplicate_) return;
  for (auto& ad : m_ads) ad->OnDestroy();
  // An adapter keeps its last task and a task its adapter: requests still open when the
  // facade goes must let go of their adapter, or both outlive it.
  for (auto& task : m_tasks) task->Current.reset();
}

void Ads::Init() {
  m_ads.clear();
  // An exception here skips Sort, so even adapters already started are left out of the priority
  // lists.
  for (const AdapterFactory& make : AdapterKinds()) {
    std::shared_ptr<AdBase> ad = make();
    ad->Init();
    m_ads.push_back(std::move(ad));
  }
  Sort();
  InitControl();
}

// Rebuilds the lists from the order rows; the creation order in m_ads does not matter. It empties
// the lists that open tasks refer to, so it belongs at start-up, before any request.
void Ads::Sort() {
  m_bannerAds.clear();
  m_interstitialAds.clear();
  m_rewardedVideoAds.clear();
  for (auto& ad : m_ads) ad->BannerOrder = ad->InterstitialOrder = ad->RewardedVideoOrder = -1;
  auto fill = [this](const std::array<Advertiser, 3>& row, int AdBase::*order,
                     std::vector<std::shared_ptr<AdBase>>& list) {
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
      auto it = std::find_if(m_ads.begin(), m_ads.end(),
                             [&](const auto& ad) { return ad->Advertiser() == row[i]; });
      // A network without an adapter leaves a gap: with no UnityAd, AdMob gets 0 and FBAd 2, and
      // the list holds just those two.
      if (it == m_ads.end()) continue;
      (**it).*order = i;
      list.push_back(*it);
    }
    std::stable_sort(list.begin(), list.end(),
                     [order](const auto& a, const auto& b) { return (*a).*order < (*b).*order; });
  };
  fill(kBannerOrder, &AdBase::BannerOrder, m_bannerAds);
  fill(kInterstitialOrder, &AdBase::InterstitialOrder, m_interstitialAds);
  fill(kRewardedVideoOrder, &AdBase::RewardedVideoOrder, m_rewardedVideoAds);
}

// The task keeps a reference to `list`, so pass one of the member lists, never a temporary.
void Ads::Start(::AdType type, std::vector<std::shared_ptr<AdBase>>& list, AdCallback callback,
                AdPlacement placement) {
  auto task = std::make_shared<AdTask>(type, list, std::move(callback));
  task->Placement = placement;
  // Keeps the task reachable for OnDestroy, which must release its adapter if it is still open.
  m_tasks.push_back(task);
  task->ReqNextAd();
}

void Ads::ShowBanner(AdCallback callback) {
  Start(AdType::Banner, m_bannerAds, std::move(callback), AdPlacement::ReviveReward);
}

void Ads::ShowInterstitial(AdCallback callback) {
  Start(AdType::Interstitial, m_interstitialAds, std::move(callback), AdPlacement::ReviveReward);
}

void Ads::ShowRewardedVideo(AdCallback callback, AdPlacement placement) {
  Start(AdType::RewardedVideo, m_rewardedVideoAds, std::move(callback), placement);
}

void Ads::OnTaskCompleted(const std::shared_ptr<AdTask>& task) {
  // A task that is not in the list is ignored.
  std::erase(m_tasks, task);
}

bool Ads::IsRewardedVideoReady(AdPlacement placement) {
  for (auto& ad : m_rewardedVideoAds)
    if (ad->IsRewardedVideoReady(placement)) return true;
  return false;
}

void Ads::InitControl() {
  m_lastInterstitialTime = engine::Clock::Now();
  // Puts the last interstitial far below any normal level, so level pacing does not hold back the
  // first one: at level 1, 101 levels count as played. Time pacing still counts from start-up.
  m_lastInterstitialLevel = -100;
}

void Ads::PlayedInterstitialAds() {
  m_lastInterstitialTime = engine::Clock::Now();
  m_lastInterstitialLevel = ads_seam::CurrentLevel();
}

bool Ads::CanPlayInterstitial() const {
  if (!GAWrapper::ShowAd()) return false;
  int level = ads_seam::CurrentLevel();
  // LastRewardVideoLevel starts at 0 and an unwired level source also reads 0, so no interstitial
  // is allowed until a level is known.
  if (level == LastRewardVideoLevel) return false;
  if (level < GAWrapper::InterstitialStartLevel()) return false;
  if (GAWrapper::InterstitialRuler() != 0) {
    // 32-bit wrap-around as written: (level - last) > (in_played - 1).
    int32_t played = static_cast<int32_t>(static_cast<uint32_t>(level) -
                                          static_cast<uint32_t>(m_lastInterstitialLevel));
    int32_t need = static_cast<int32_t>(static_cast<uint32_t>(GAWrapper::InterstitialLevel()) - 1u);
    // With a setting of 3 and the last interstitial on level 10, level 12 gives 2 > 2, refused,
    // and level 13 gives 3 > 2, allowed.
    return played > need;
  }
  double elapsed =
      (engine::Clock::Now().ToMilliseconds() - m_lastInterstitialTime.ToMilliseconds()) / 1000.0;
  // The comparison is strict: with an interval of 30, exactly 30 seconds is refused and 30.5 is
  // allowed.
  return elapsed > GAWrapper::InterstitialInterval();
}
