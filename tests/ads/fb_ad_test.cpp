/*
 * Runs the Audience Network adapter behind a real facade against the simulated SDK. It has a
 * rewarded video for the skip placement alone, preloads it together with an interstitial, and
 * loads a banner when one is requested. Flags on the adapter record what is loaded; a request that
 * finds nothing loaded is passed on, in some cases with a new load. The tests set fill, load time
 * and viewer first, then wait through the 0.1 s load before they expect an ad to be served.
 */
#include "ads/fb_ad.h"
#include "tests/ads/ads_fixture.h"
#include "tests/support/log_capture.h"

namespace {

class FBAdTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    AllFill(true, 0.1f);
    // Short enough that a 0.6 s wait covers the whole video, yet longer than the 0.05 s waits that
    // must find it still playing.
    sim().behaviour().rewardedSeconds = 0.3f;
    fb = std::make_shared<FBAd>();
    ads = MakeAds({fb});
  }
  void Wait(float seconds) { world.Run(seconds, kDt); }
  sdk::AdSimulator& sim() { return sdk::AdSimulator::Get(); }
  std::shared_ptr<FBAd> fb;
  Ads* ads = nullptr;
  Outcomes out;
};

TEST_F(FBAdTest, OnlyTheSkipPlacementIsServed) {
  Wait(0.2f);
  EXPECT_EQ(fb->rewards.size(), 1u);
  EXPECT_EQ(fb->rewards[AdPlacement::SkipReward]->placementId(), "111_4");
  EXPECT_TRUE(fb->rewards[AdPlacement::SkipReward]->registered());
  struct Case {
    AdPlacement placement;
    bool served;
  };
  // The served placement has to come last. Its video is still playing when the pass ends, and its
  // callback points at that pass's Outcomes, so the world must not be stepped afterwards.
  for (Case c : {Case{AdPlacement::ReviveReward, false}, Case{AdPlacement::SkinReward, false},
                 Case{AdPlacement::SkipReward, true}}) {
    SCOPED_TRACE(static_cast<int>(c.placement));
    EXPECT_EQ(fb->IsRewardedVideoReady(c.placement), c.served);
    Outcomes o;
    ads->ShowRewardedVideo(o.Callback(), c.placement);
    Wait(0.05f);
    EXPECT_EQ(sim().playing() != nullptr, c.served);
    // A single adapter's decline is reported within these three or so frames, whereas a served
    // request stays silent until its video ends.
    EXPECT_EQ(o.reports.size(), c.served ? 0u : 1u);
  }
}

TEST_F(FBAdTest, WatchedSkipVideoRewardsAndReloads) {
  Wait(0.2f);
  testing_support::LogCapture log;
  int loads = fb->rewards[AdPlacement::SkipReward]->loadCount();
  ads->ShowRewardedVideo(out.Callback(), AdPlacement::SkipReward);
  Wait(0.6f);
  ASSERT_EQ(out.reports.size(), 1u);
  EXPECT_TRUE(out.reports[0].succ);
  EXPECT_TRUE(out.reports[0].rewarded);
  EXPECT_TRUE(log.Contains("RewardedVideo ad complete."));
  EXPECT_TRUE(log.Contains("RewardedVideo ad closed."));
  EXPECT_TRUE(log.Contains("RewardedVideo ad logged impression."));
  // The reload begins when the video closes, so one viewing adds exactly one load.
  EXPECT_EQ(fb->rewards[AdPlacement::SkipReward]->loadCount(), loads + 1);
}

TEST_F(FBAdTest, CompletedAndSucceededCompleteOnce) {
  Wait(0.2f);
  // Keeps the simulated viewer from ending the video, so that the two events below are the only
  // completions.
  sim().behaviour().viewer = sdk::Viewer::Wait;
  ads->ShowRewardedVideo(out.Callback(), AdPlacement::SkipReward);
  Wait(0.05f);
  auto& video = fb->rewards[AdPlacement::SkipReward];
  video->RewardedVideoAdComplete();
  // The SDK can signal the same viewing twice, and the finished task ignores the second signal.
  video->RewardedVideoAdDidSucceed();
  Wait(0.05f);
  EXPECT_EQ(out.reports.size(), 1u);
}

TEST_F(FBAdTest, SkipShownAndNotReloadedYetIsPassedWithAReload) {
  // The slow load keeps the video unavailable after the close: the second request comes about 0.05
  // s into a 5 s reload.
  sim().behaviour().Network("audience").rewarded.loadSeconds = 5;
  sim().behaviour().viewer = sdk::Viewer::Wait;
  Wait(5.1f);
  ads->ShowRewardedVideo(out.Callback(), AdPlacement::SkipReward);
  Wait(0.05f);
  // Showing the video uses it up, and its loaded flag is already false while it plays.
  EXPECT_FALSE(fb->IsVideoLoadDict[AdPlacement::SkipReward]);
  sim().Close();  // leaves early; a reload starts on the close
  Wait(0.05f);
  testing_support::LogCapture log;
  Outcomes o;
  ads->ShowRewardedVideo(o.Callback(), AdPlacement::SkipReward);
  Wait(0.05f);
  EXPECT_TRUE(log.Contains("FBADS—ShowRewardedVideo,isLoad false,request again..."));
  ASSERT_EQ(o.reports.size(), 1u);
  EXPECT_FALSE(o.reports[0].succ);
}

TEST_F(FBAdTest, SkipVideoWhoseFirstLoadFailedStaysUnavailable) {
  engine::World w;  // the fixture's facade lives in the other world
  // The old facade must go before MakeAds, since a second one would remove itself. Fill is
  // switched off before the new adapter starts, so its very first load fails.
  world.DestroyImmediate(ads->gameObject());
  AllFill(false, 0.1f);
  auto f = std::make_shared<FBAd>();
  Ads* a = MakeAds({f});
  w.Run(0.2f, kDt);
  int loads = f->rewards[AdPlacement::SkipReward]->loadCount();
  testing_support::LogCapture log;
  Outcomes o;
  a->ShowRewardedVideo(o.Callback(), AdPlacement::SkipReward);
  w.Run(0.1f, kDt);
  EXPECT_EQ(o.reports.size(), 1u);
  // Unlike a video that was shown and is reloading, one that never loaded is passed on without
  // another load.
  EXPECT_EQ(f->rewards[AdPlacement::SkipReward]->loadCount(), loads);
  EXPECT_FALSE(log.Contains("request again"));
}

TEST_F(FBAdTest, InterstitialWhileLoadingIsPassedWithASecondLoad) {
  testing_support::LogCapture log;
  ads->ShowInterstitial(out.Callback());
  // Shorter than the 0.1 s load, so the request finds the interstitial unfinished and is passed
  // on.
  Wait(0.05f);
  ASSERT_EQ(out.reports.size(), 1u);
  EXPECT_FALSE(out.reports[0].succ);
  Wait(0.2f);
  EXPECT_TRUE(log.Contains("Interstitial ad loaded."));
  EXPECT_TRUE(fb->isInterstitialLoaded);
  // Makes the interstitial close by itself, which completes the second request as served.
  sim().behaviour().viewer = sdk::Viewer::Close;
  ads->ShowInterstitial(out.Callback());
  Wait(0.1f);
  // Serving uses up the loaded ad, so the flag has to drop back before another can be offered.
  EXPECT_FALSE(fb->isInterstitialLoaded);
  ASSERT_EQ(out.reports.size(), 2u);
  EXPECT_TRUE(out.reports[1].succ);
  EXPECT_TRUE(log.Contains("Interstitial ad closed."));
}

TEST_F(FBAdTest, BannerShownOnLoadOrPassedOnFailure) {
  for (bool fill : {true, false}) {
    SCOPED_TRACE(fill);
    sim().behaviour().Network("audience").banner.fill = fill;
    testing_support::LogCapture log;
    Outcomes o;
    ads->ShowBanner(o.Callback());
    Wait(0.3f);
    // Either way there is a single report: the load completes the task, and a failure passes it on
    // to the end of the list.
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_EQ(o.reports[0].succ, fill);
    EXPECT_EQ(log.Contains("FacebookBannerAd view loaded."), fill);
    EXPECT_EQ(log.Contains("Ad view failed to load with error: No fill"), !fill);
    EXPECT_EQ(sim().bannerNetwork(), fill ? "Audience Network" : "");
    EXPECT_EQ(fb->bannerAdView->size(), sdk::audience::AdSize::BANNER_HEIGHT_50);
    // Clears the banner that the first pass left up, because the second expects none to be
    // showing.
    fb->HideBanner();
  }
}

TEST_F(FBAdTest, DestroyDisposesEverythingAndSaysSo) {
  ads->ShowBanner(out.Callback());
  Wait(0.2f);
  // Keeps hold of the view for the check after shutdown. The adapter itself outlives the facade
  // because the fixture shares it, so its other ads can be read through fb.
  auto banner = fb->bannerAdView;
  testing_support::LogCapture log;
  world.DestroyImmediate(ads->gameObject());
  EXPECT_TRUE(banner->disposed());
  EXPECT_TRUE(fb->interstitialAd->disposed());
  EXPECT_TRUE(fb->rewards[AdPlacement::SkipReward]->disposed());
  EXPECT_TRUE(log.Contains("FBAd was destroyed!"));
}

}  // namespace
