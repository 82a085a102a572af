/*
 * Gives the ad tests a world, known build settings and a facade over adapters of their choice.
 * FakeAd answers requests as told and keeps the task, so a test can complete it later; Outcomes
 * collects what the callback receives. Time moves only when a test steps the world. SetUp and
 * TearDown install and clear process-wide state, so a derived SetUp must call this one before it
 * builds an adapter.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ads/ads.h"
#include "ads/game_seam.h"
#include "ads/sdk/ad_simulator.h"
#include "ads/sdk/admob_sdk.h"
#include "analytics/build_settings.h"
#include "analytics/sdk/game_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/clock.h"

// A network adapter that serves or declines on command and records what it was asked.
class FakeAd : public AdBase {
 public:
  // The leading :: is needed because the Advertiser() method hides the enum of that name inside
  // the class.
  FakeAd(::Advertiser a, bool serves) : adv(a), serves(serves) {}
  ::Advertiser adv;
  bool serves;
  bool ready = false;
  int readyAsked = 0;
  std::vector<int64_t> askedOnFrame;
  // Shares ownership of the task, so a test can still send it events after the facade has dropped
  // it.
  std::shared_ptr<AdTask> last;

  ::Advertiser Advertiser() const override { return adv; }
  void Init() override {}
  bool Serve(std::shared_ptr<AdTask> task) {
    askedOnFrame.push_back(engine::World::Current().time().frameCount);
    last = task;
    if (serves) return true;
    // Returning false is not enough to decline: the adapter itself has to move the task on.
    task->ReqNextAd();
    return false;
  }
  bool ShowBanner(std::shared_ptr<AdTask> t) override { return Serve(t); }
  bool ShowInterstitial(std::shared_ptr<AdTask> t) override { return Serve(t); }
  bool ShowRewardedVideo(std::shared_ptr<AdTask> t) override { return Serve(t); }
  bool IsRewardedVideoReady(AdPlacement) override {
    ++readyAsked;
    return ready;
  }
};

// Every outcome a request reported, with the frame it arrived on.
struct Outcomes {
  struct Report {
    bool succ, rewarded;
    int64_t frame;
  };
  std::vector<Report> reports;
  AdCallback Callback() {
    // The lambda points at this object, so the Outcomes must stay in place until its last request
    // has reported.
    return [this](bool s, bool r) {
      reports.push_back({s, r, engine::World::Current().time().frameCount});
    };
  }
};

class AdsFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    build_settings::Override({
        {"admob",
         {{"app_id", "ca-app-pub-1111111111111111~2222222222"},
          {"banner", "ca-app-pub-1111111111111111/0000000001"},
          {"interstitial", "ca-app-pub-1111111111111111/0000000002"},
          {"revive_rewarded", "ca-app-pub-1111111111111111/0000000003"},
          {"skin_rewarded", "ca-app-pub-1111111111111111/0000000004"}}},
        {"audience",
         {{"banner", "111_1"},
          {"interstitial", "111_2"},
          {"revive_rewarded", "111_3"},
          {"skip_rewarded", "111_4"}}},
        {"unity", {{"game_id_android", "1234567"}, {"game_id_ios", "7654321"}}},
    });
    sdk::admob::MobileAds::Reset();
    // Reads level on each call, so a test changes the current level by plain assignment.
    ads_seam::SetCurrentLevelSource([this] { return level; });
  }
  void TearDown() override {
    // The adapter list is static. An empty one brings back the default networks, which the next
    // test may rely on.
    Ads::SetAdapterKinds({});
    ads_seam::SetCurrentLevelSource(nullptr);
    ads_seam::SetIsIpadSource(nullptr);
    engine::Clock::ClearStart();
    build_settings::Override(nullptr);
  }

  // A facade over the given adapters (the build's three when none are given).
  Ads* MakeAds(std::vector<std::shared_ptr<AdBase>> adapters = {}) {
    if (!adapters.empty()) {
      std::vector<Ads::AdapterFactory> kinds;
      for (auto& a : adapters) kinds.push_back([a] { return a; });
      Ads::SetAdapterKinds(kinds);
    }
    // Create names no world, so the facade lands in the current one. A test that declares its own
    // World must step that one, as Frames and frame() use the fixture's.
    return engine::GameObject::Create("Ads")->AddComponent<Ads>();
  }
  // Every network fills every format with the given load time.
  void AllFill(bool fill, float loadSeconds = 0.1f) {
    auto& b = sdk::AdSimulator::Get().behaviour();
    for (const char* n : {"admob", "audience", "unity"})
      for (auto f : {sdk::AdFormat::Banner, sdk::AdFormat::Interstitial, sdk::AdFormat::Rewarded})
        b.Network(n).For(f) = {fill, loadSeconds};
  }
  void Remote(std::map<std::string, std::string> values) {
    auto& ga = sdk::GameAnalytics::Get();
    if (!ga.initialized()) ga.Initialize();
    ga.SetRemoteSettings(std::move(values));
    // This step counts as a frame, so read frame() after calling Remote.
    world.Step(kDt);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  int64_t frame() const { return world.time().frameCount; }

  engine::World world;
  int level = 1;
};
