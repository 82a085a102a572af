/*
 * Drives the Unity ad adapter through the shared Ads object against a simulated SDK, and checks
 * what each request reports back. The fixture sets how ads are filled and how long a rewarded
 * video lasts. A test then usually calls Make, lets simulated time pass so that placements can
 * load, shows an ad and reads the outcomes its callback collected. Some tests hand a finish result
 * to the adapter themselves, while others let the simulated viewer end the ad.
 */
#include "ads/unity_ad.h"
#include "tests/ads/ads_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using sdk::unityads::Advertisement;
using sdk::unityads::ShowResult;

class UnityAdTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    AllFill(true, 0.1f);
    sim().behaviour().rewardedSeconds = 0.3f;
  }
  // Kept out of SetUp so that a test can change the simulator first: the unsupported device case
  // switches the network off and starts its log capture before calling this.
  void Make() {
    unity = std::make_shared<UnityAd>();
    ads = MakeAds({unity});
  }
  void Wait(float seconds) { world.Run(seconds, kDt); }
  sdk::AdSimulator& sim() { return sdk::AdSimulator::Get(); }
  // Kept beside the copy given to MakeAds so that tests can ask the adapter directly and call its
  // finish handler.
  std::shared_ptr<UnityAd> unity;
  Ads* ads = nullptr;
  Outcomes out;
};

TEST_F(UnityAdTest, StartsWithThePlatformsGameIdAndLoadsThreePlacements) {
  // Each pass has its own world, with the system set before Init picks the game id. The load
  // counts are expected to be 1 in both passes, so they must not carry over.
  for (auto os : {engine::OperatingSystem::Android, engine::OperatingSystem::IOS}) {
    engine::World w;
    w.device().os = os;
    AllFill(true, 0.1f);
    testing_support::LogCapture log;
    auto u = std::make_shared<UnityAd>();
    u->Init();
    const char* id = os == engine::OperatingSystem::Android ? "1234567" : "7654321";
    EXPECT_EQ(u->gameId, id);
    // The whole list is compared, so an extra line or a changed order fails too.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"Advertisement.isSupported: True", id, "False"}));
    EXPECT_EQ(Advertisement::loadCount("video"), 1);
    EXPECT_EQ(Advertisement::loadCount("rewardedVideo"), 1);
    EXPECT_EQ(Advertisement::loadCount("reward_skin"), 1);
  }
}

// Showing a skip ad uses up "rewardedVideo", the placement that revive ads finish on, and leaves
// "reward_skin" ready.
TEST_F(UnityAdTest, SkipIsServedFromTheRevivePlacement) {
  Make();
  Wait(0.3f);
  EXPECT_TRUE(unity->IsRewardedVideoReady(AdPlacement::SkipReward));
  testing_support::LogCapture log;
  ads->ShowRewardedVideo(out.Callback(), AdPlacement::SkipReward);
  // Long enough for the show to begin, but well short of the 0.3 s video, so the placement is
  // still used up when it is checked.
  Wait(0.05f);
  EXPECT_TRUE(log.Contains("[ShowRewardedVideo] Advertisement.IsReady: True"));
  EXPECT_TRUE(log.Contains("-------------------------------Show_UnityAd"));
  EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
  EXPECT_TRUE(Advertisement::IsReady("reward_skin"));
}

// A skipped video counts as shown but earns nothing, which is why succ and rewarded are checked
// apart.
TEST_F(UnityAdTest, RewardedFinishResults) {
  struct Case {
    ShowResult result;
    bool succ, rewarded;
    const char* line;
    engine::LogLevel level;
  };
  const Case cases[] = {
      {ShowResult::Finished, true, true, "Video completed - Offer a reward to the player",
       engine::LogLevel::Info},
      {ShowResult::Skipped, true, false, "Video was skipped - Do NOT reward the player",
       engine::LogLevel::Warning},
      {ShowResult::Failed, false, false, "Video failed to show", engine::LogLevel::Error},
  };
  Make();
  // The viewer must not end the ad, so that the result passed in by hand is the one reported.
  sim().behaviour().viewer = sdk::Viewer::Wait;
  for (const Case& c : cases) {
    SCOPED_TRACE(sdk::unityads::ToString(c.result));
    // Gives the reload caused by the previous pass time to finish before the next show.
    Wait(0.3f);
    Outcomes o;
    ads->ShowRewardedVideo(o.Callback(), AdPlacement::ReviveReward);
    Wait(0.05f);
    // Counted after the show and before the finish, so the extra load below is tied to the finish.
    int loads = Advertisement::loadCount("rewardedVideo");
    testing_support::LogCapture log;
    unity->OnUnityAdsDidFinish("rewardedVideo", c.result);
    Wait(0.05f);
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_EQ(o.reports[0].succ, c.succ);
    EXPECT_EQ(o.reports[0].rewarded, c.rewarded);
    auto lines = log.At(c.level);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
    EXPECT_EQ(Advertisement::loadCount("rewardedVideo"), loads + 1);
    sim().Close();
    Wait(0.05f);
  }
}

TEST_F(UnityAdTest, ViewerOutcomesReachTheTask) {
  struct Case {
    sdk::Viewer viewer;
    bool rewarded;
  };
  Make();
  for (Case c : {Case{sdk::Viewer::Finish, true}, Case{sdk::Viewer::Close, false}}) {
    sim().behaviour().viewer = c.viewer;
    Wait(0.3f);
    Outcomes o;
    ads->ShowRewardedVideo(o.Callback(), AdPlacement::SkinReward);
    // Covers the 0.3 s video and leaves time for its report.
    Wait(0.6f);
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_TRUE(o.reports[0].succ);
    EXPECT_EQ(o.reports[0].rewarded, c.rewarded);
  }
}

TEST_F(UnityAdTest, InterstitialServedThenReloaded) {
  Make();
  sim().behaviour().viewer = sdk::Viewer::Close;
  Wait(0.3f);
  testing_support::LogCapture log;
  ads->ShowInterstitial(out.Callback());
  Wait(0.1f);
  EXPECT_TRUE(log.Contains("[ShowInterstitial] Advertisement.IsReady: True"));
  EXPECT_TRUE(log.Contains("videoId show ----------------------- "));
  ASSERT_EQ(out.reports.size(), 1u);
  EXPECT_TRUE(out.reports[0].succ);
  // One load at start and one after the show.
  EXPECT_EQ(Advertisement::loadCount("video"), 2);
}

TEST_F(UnityAdTest, UnsupportedDevicePassesEverything) {
  sim().behaviour().Network("unity").supported = false;
  testing_support::LogCapture log;
  Make();
  EXPECT_TRUE(log.Contains("Advertisement.isSupported: False"));
  Wait(0.3f);
  for (auto p : {AdPlacement::ReviveReward, AdPlacement::SkinReward, AdPlacement::SkipReward})
    EXPECT_FALSE(unity->IsRewardedVideoReady(p));
  ads->ShowBanner(out.Callback());
  ads->ShowInterstitial(out.Callback());
  ads->ShowRewardedVideo(out.Callback(), AdPlacement::SkinReward);
  Wait(0.1f);
  // Each refused request still reports, so a caller waiting on its callback is not left hanging.
  ASSERT_EQ(out.reports.size(), 3u);
  for (auto& r : out.reports) EXPECT_FALSE(r.succ);
}

TEST_F(UnityAdTest, BannerCompletesOnlyOnItsFinish) {
  Make();
  Wait(0.3f);
  const int64_t start = frame();
  ads->ShowBanner(out.Callback());
  Frames(1);  // the walk asks Unity: the strip is up, the SDK's finish comes next frame
  EXPECT_EQ(sim().bannerNetwork(), "Unity Ads");
  EXPECT_EQ(Advertisement::Banner::position(), sdk::unityads::BannerPosition::BOTTOM_CENTER);
  unity->OnUnityAdsDidFinish("other", ShowResult::Failed);  // not a placement of ours
  Frames(1);
  EXPECT_TRUE(out.reports.empty());
  Frames(3);
  ASSERT_EQ(out.reports.size(), 1u);
  EXPECT_TRUE(out.reports[0].succ);
  // Two single frames have passed without a report, so it comes in the first of the last three.
  // The other two would reveal a second report.
  EXPECT_EQ(out.reports[0].frame, start + 3);
}

}  // namespace
