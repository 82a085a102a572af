#pragma once
// The main scene over one scripted ad network: its videos are ready when the test says so,
// and a shown ad ends when the test finishes it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ads/ad_base.h"
#include "ads/ad_task.h"
#include "ads/ads.h"
#include "analytics/sdk/game_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/app/scene/play_fixture.h"
#include "ui/screens/game_screen.h"
#include "ui/ui_manager.h"

class ScriptedAd : public AdBase {
 public:
  bool ready = false;  // what IsRewardedVideoReady answers
  bool serves = true;  // false: every show is declined, the request reports (false, false)
  int readyAsked = 0;
  std::shared_ptr<AdTask> shown;  // the request on screen

  ::Advertiser Advertiser() const override { return ::Advertiser::AdMob; }
  void Init() override {}
  bool IsRewardedVideoReady(AdPlacement) override {
    ++readyAsked;
    return ready;
  }
  bool ShowRewardedVideo(std::shared_ptr<AdTask> task) override { return Show(task); }
  bool ShowInterstitial(std::shared_ptr<AdTask> task) override { return Show(task); }

 private:
  bool Show(const std::shared_ptr<AdTask>& task) {
    if (!serves) {
      task->ReqNextAd();
      return false;
    }
    shown = task;
    return true;
  }
};

class ScreensTest : public ::testing::Test {
 protected:
  // The scene on `level` with the "show_ad" setting given and frames of `dt` seconds.
  void Start(int level, bool showAd = true, float frameSeconds = 1.0f / 60.0f) {
    dt = frameSeconds;
    f.reset();  // one world at a time
    Ads::SetAdapterKinds({[a = ad] { return a; }});
    f = std::make_unique<testing_support::PlayFixture>(
        std::map<std::string, int>{{"LevelNum", level}});
    auto& ga = sdk::GameAnalytics::Get();
    if (!ga.initialized()) ga.Initialize();
    ga.SetRemoteSettings({{"show_ad", showAd ? "1" : "0"}});
    Step();  // first frame: the game starts, the settings arrive
  }
  void TearDown() override {
    f.reset();
    Ads::SetAdapterKinds({});
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) f->world.Step(dt);
  }
  double now() const { return f->world.time().time; }
  GamePlay& play() { return f->play(); }
  UIManager& ui() { return f->ui(); }
  GameScreen& hud() { return *UIManager::Instance->GameScreen; }

  std::shared_ptr<ScriptedAd> ad = std::make_shared<ScriptedAd>();
  std::unique_ptr<testing_support::PlayFixture> f;
  float dt = 1.0f / 60.0f;
};
