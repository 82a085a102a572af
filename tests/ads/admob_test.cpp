/*
 * Runs the AdMob adapter behind a real facade against the simulated SDK, where time passes only as
 * the test steps the world. Starting the facade makes the adapter preload an interstitial and two
 * rewarded videos, and a request then finds its ad loaded or is passed on with a new load. The
 * tests set the simulator's fill, load time and viewer first, make a request, wait, and read the
 * outcome, the log and the adapter's own objects. With 0.1 s loads, a 0.2 s wait means loaded and
 * a 0.05 s wait means still loading.
 */
#include "ads/admob.h"
#include "tests/ads/ads_fixture.h"
#include "tests/support/log_capture.h"

namespace {

class AdMobTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // The fill must be set before MakeAds, because the preloads start while the facade is being
    // built.
    AllFill(true, 0.1f);
    admob = std::make_shared<AdMob>();
    ads = MakeAds({admob});
  }
  void Wait(float seconds) { world.Run(seconds, kDt); }
  sdk::AdSimulator& sim() { return sdk::AdSimulator::Get(); }
  std::shared_ptr<AdMob> admob;
  Ads* ads = nullptr;
  Outcomes out;
};

TEST_F(AdMobTest, StartsTheSdkAndPreloadsReviveAndSkin) {
  EXPECT_TRUE(sdk::admob::MobileAds::initialized());
  EXPECT_EQ(sdk::admob::MobileAds::appId(), "ca-app-pub-1111111111111111~2222222222");
  ASSERT_TRUE(admob->interstitial);
  EXPECT_EQ(admob->interstitial->unitId(), "ca-app-pub-1111111111111111/0000000002");
  EXPECT_EQ(admob->rewards.size(), 2u);
  EXPECT_EQ(admob->rewards[AdPlacement::SkinReward]->unitId(),
            "ca-app-pub-1111111111111111/0000000004");
  // No time has passed since the load began, so even a network that fills has nothing ready yet.
  EXPECT_FALSE(admob->IsRewardedVideoReady(AdPlacement::ReviveReward));
  Wait(0.2f);
  EXPECT_TRUE(admob->IsRewardedVideoReady(AdPlacement::ReviveReward));
  EXPECT_TRUE(admob->IsRewardedVideoReady(AdPlacement::SkinReward));
  // Skip is not among the preloads; its video is first loaded when somebody asks for it.
  EXPECT_FALSE(admob->IsRewardedVideoReady(AdPlacement::SkipReward));
}

TEST_F(AdMobTest, RewardedServedOrPassedByFill) {
  // A second living facade would remove itself, so the fixture's one has to go before MakeAds is
  // called again.
  world.DestroyImmediate(ads->gameObject());  // each case runs a facade of its own
  for (bool fill : {true, false}) {
    SCOPED_TRACE(fill);
    engine::World w;
    AllFill(fill, 0.1f);
    sdk::admob::MobileAds::Reset();
    auto a = std::make_shared<AdMob>();
    Ads* f = MakeAds({a});
    w.Run(0.2f, kDt);
    // Capturing starts after the preload, which leaves only the request's own lines to match.
    testing_support::LogCapture log;
    Outcomes o;
    int loadsBefore = a->rewards[AdPlacement::ReviveReward]->loadCount();
    f->ShowRewardedVideo(o.Callback(), AdPlacement::ReviveReward);
    // At 1/60 s a step this is about six frames. A single adapter that declines reports on the
    // third, while a served video is still playing and has reported nothing.
    w.Run(0.1f, kDt);
    EXPECT_EQ(log.Contains("rewardBasedVideo.IsLoaded: true"), fill);
    EXPECT_EQ(log.Contains("ShowRewardedVideo,isLoad false"), !fill);
    EXPECT_EQ(sdk::AdSimulator::Get().playing() != nullptr, fill);
    // Passing on starts a fresh load; serving does not.
    EXPECT_EQ(a->rewards[AdPlacement::ReviveReward]->loadCount(), loadsBefore + (fill ? 0 : 1));
    if (!fill) {
      ASSERT_EQ(o.reports.size(), 1u);
      EXPECT_FALSE(o.reports[0].succ);
    } else {
      EXPECT_TRUE(o.reports.empty());
    }
  }
}

TEST_F(AdMobTest, FirstSkipRequestIsPassedThenServed) {
  Wait(0.2f);
  ads->ShowRewardedVideo(out.Callback(), AdPlacement::SkipReward);
  Wait(0.1f);
  ASSERT_EQ(out.reports.size(), 1u);
  EXPECT_FALSE(out.reports[0].succ);
  ASSERT_TRUE(admob->rewards.count(AdPlacement::SkipReward));
  // The fixture's AdMob settings hold no skip unit, and the adapter uses the revive unit (ending
  // in 3) for this placement.
  EXPECT_EQ(admob->rewards[AdPlacement::SkipReward]->unitId(),
            "ca-app-pub-1111111111111111/0000000003");
  Wait(0.2f);
  EXPECT_TRUE(admob->IsRewardedVideoReady(AdPlacement::SkipReward));
  ads->ShowRewardedVideo(out.Callback(), AdPlacement::SkipReward);
  Wait(0.1f);
  EXPECT_NE(sim().playing(), nullptr);
}

TEST_F(AdMobTest, WatchedVideoRewardsThenReloads) {
  struct Case {
    sdk::Viewer viewer;
    bool rewarded;
  };
  // Finishing and closing early both count as a served ad, so succ is true in both cases and only
  // the reward differs.
  for (Case c : {Case{sdk::Viewer::Finish, true}, Case{sdk::Viewer::Close, false}}) {
    sim().behaviour().viewer = c.viewer;
    sim().behaviour().rewardedSeconds = 0.5f;
    // Lets the preload finish before the first request, since an unloaded video would be passed
    // on.
    Wait(0.2f);
    testing_support::LogCapture log;
    Outcomes o;
    int loads = admob->rewards[AdPlacement::SkinReward]->loadCount();
    ads->ShowRewardedVideo(o.Callback(), AdPlacement::SkinReward);
    Wait(1.0f);
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_TRUE(o.reports[0].succ);
    EXPECT_EQ(o.reports[0].rewarded, c.rewarded);
    EXPECT_EQ(log.Contains("User rewarded with: 1 coins"), c.rewarded);
    EXPECT_TRUE(log.Contains("ads Close"));
    // The same video object is loaded again once it closes, which adds exactly one to its count.
    EXPECT_EQ(admob->rewards[AdPlacement::SkinReward]->loadCount(), loads + 1);
    Wait(0.2f);
    EXPECT_TRUE(admob->IsRewardedVideoReady(AdPlacement::SkinReward));
  }
}

TEST_F(AdMobTest, InterstitialPassedWhileLoadingServedWhenLoaded) {
  testing_support::LogCapture log;
  auto first = admob->interstitial;
  ads->ShowInterstitial(out.Callback());
  // About three frames: long enough for a single adapter to decline and the report to arrive, yet
  // shorter than the 0.1 s load, so the first object cannot have become ready.
  Wait(0.05f);
  EXPECT_TRUE(log.Contains("load Interstitial fail RequestIntrstitial"));
  EXPECT_NE(admob->interstitial, first);  // a fresh object was requested
  ASSERT_EQ(out.reports.size(), 1u);
  EXPECT_FALSE(out.reports[0].succ);

  // Set before the second request, so that the interstitial closes by itself and the task can
  // complete.
  sim().behaviour().viewer = sdk::Viewer::Close;
  Wait(0.2f);
  auto served = admob->interstitial;
  ads->ShowInterstitial(out.Callback());
  Wait(0.1f);
  ASSERT_EQ(out.reports.size(), 2u);
  EXPECT_TRUE(out.reports[1].succ);
  EXPECT_TRUE(log.Contains("HandleAdClosed event received. sender: InterstitialAd("));
  EXPECT_NE(admob->interstitial, served);  // the next one is loading
}

TEST_F(AdMobTest, BannerSizeAndLoadReport) {
  struct Case {
    const char* name;
    int screenWidth;
    float safeWidth;
    bool ipad;
    sdk::admob::AdSize size;
    const char* sizeLog;  // in whole pixels of the simulated phone
  };
  // A safe width of 0 falls back to the screen width. On the 1080 wide screen one unit is 3
  // pixels: 900 gives 300 units, 1080 gives 360, and the iPad's standard banner logs 960 by 150.
  // Narrower windows keep 360 by 54 units and scale the logged pixels: 540 / 360 = 1.5 gives a
  // height of 81, and 450 / 360 = 1.25 gives 67.5, logged as 68.
  const Case cases[] = {
      {"safe area", 1080, 900, false, {300, 50, true}, "Ad Height: 150, width: 900"},
      {"no safe area", 1080, 0, false, {360, 54, true}, "Ad Height: 162, width: 1080"},
      {"ipad", 1080, 900, true, sdk::admob::AdSize::Banner(), "Ad Height: 150, width: 960"},
      {"half-size window", 540, 0, false, {360, 54, true}, "Ad Height: 81, width: 540"},
      {"odd window", 450, 0, false, {360, 54, true}, "Ad Height: 68, width: 450"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.device().SetScreen(c.screenWidth, c.screenWidth * 16 / 9);
    world.device().safeArea.width = c.safeWidth;
    // The leading blank makes sure that the model is recognised without having to begin with
    // "iPad".
    world.device().model = c.ipad ? " iPad Pro" : "Desktop";
    testing_support::LogCapture log;
    Outcomes o;
    ads->ShowBanner(o.Callback());
    Wait(0.2f);
    ASSERT_TRUE(admob->bannerView);
    EXPECT_EQ(admob->bannerView->size(), c.size);
    EXPECT_EQ(admob->bannerView->position(), sdk::admob::AdPosition::Bottom);
    EXPECT_EQ(admob->bannerView->lastRequest().testDevices,
              (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_TRUE(o.reports[0].succ);
    EXPECT_TRUE(log.Contains("admob-showbanner"));
    EXPECT_TRUE(log.Contains("HandleAdLoaded event received"));
    EXPECT_TRUE(log.Contains(c.sizeLog));
    EXPECT_EQ(sim().bannerNetwork(), "AdMob");
  }
}

TEST_F(AdMobTest, BannerOpenedAfterLoadReportsOnce) {
  ads->ShowBanner(out.Callback());
  Wait(0.2f);
  // The load has already completed the task, so the click's events must not produce another
  // report.
  admob->bannerView->Click();
  Wait(0.1f);
  EXPECT_EQ(out.reports.size(), 1u);
}

TEST_F(AdMobTest, BannerFailurePassesOnAndReplacesTheView) {
  sim().behaviour().Network("admob").banner.fill = false;
  testing_support::LogCapture log;
  ads->ShowBanner(out.Callback());
  Wait(0.3f);
  EXPECT_TRUE(log.Contains("HandleFailedToReceiveAd event received with message: No fill"));
  ASSERT_EQ(out.reports.size(), 1u);
  EXPECT_FALSE(out.reports[0].succ);
  // The failed view stays in place until the next banner request, which destroys it and creates a
  // new one.
  auto first = admob->bannerView;
  ads->ShowBanner(out.Callback());
  Wait(0.05f);
  EXPECT_TRUE(first->destroyed());
  EXPECT_NE(admob->bannerView, first);
}

TEST_F(AdMobTest, DestroyReleasesBannerAndInterstitial) {
  ads->ShowBanner(out.Callback());
  Wait(0.2f);
  // Keeps hold of the view, so its state can be read after the facade's shutdown has run through
  // the adapter.
  auto banner = admob->bannerView;
  world.DestroyImmediate(ads->gameObject());
  EXPECT_TRUE(banner->destroyed());
  EXPECT_EQ(sim().bannerNetwork(), "");
}

}  // namespace
