/*
 * Checks how one ad request walks the adapter list, using FakeAd adapters whose answers the test
 * sets. A show call queues a task, the next frame asks the first adapter, and a ReqNextAd hands
 * the task to the following adapter one frame later. When the list runs out, or the serving
 * adapter's completion arrives, the callback gets the result and the task leaves m_tasks. Tests of
 * served requests play the network's part by calling the task through FakeAd::last.
 */
#include "tests/ads/ads_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using Walk = AdsFixture;

std::shared_ptr<FakeAd> Fake(Advertiser a, bool serves) {
  return std::make_shared<FakeAd>(a, serves);
}

TEST_F(Walk, ReportsDeclinesOnTheFrameTheAdapterCountGives) {
  struct Case {
    const char* name;
    int adapters;
    int64_t reportFrame;  // counted from the request
  };
  // With n adapters the asks fall on frames 1 to n after the request and the report on frame n +
  // 2. Three adapters are asked on 1, 2 and 3 and the report comes on 5; an empty list still takes
  // 2 frames.
  for (const Case& c : {Case{"none", 0, 2}, Case{"one", 1, 3}, Case{"three", 3, 5}}) {
    SCOPED_TRACE(c.name);
    engine::World w;
    std::vector<std::shared_ptr<AdBase>> list;
    std::vector<std::shared_ptr<FakeAd>> fakes;
    const Advertiser order[] = {Advertiser::AdMob, Advertiser::UnityAd, Advertiser::FBAd};
    for (int i = 0; i < c.adapters; ++i) {
      fakes.push_back(Fake(order[i], false));
      list.push_back(fakes.back());
    }
    // An adapter of no known network stays out of every list.
    if (list.empty()) list.push_back(Fake(static_cast<Advertiser>(7), false));
    // MakeAds takes an empty vector as a wish for the default networks, so the no-adapter case has
    // to pass one adapter of an unknown kind.
    Ads* ads = MakeAds(list);
    if (c.adapters == 0) {
      EXPECT_TRUE(ads->m_interstitialAds.empty());
    }
    w.Step(kDt);
    Outcomes out;
    int64_t start = w.time().frameCount;
    ads->ShowInterstitial(out.Callback());
    EXPECT_EQ(ads->m_tasks.size(), 1u);
    // Eight frames outlast the longest case, so a second report would show up in the size check.
    for (int i = 0; i < 8; ++i) w.Step(kDt);
    ASSERT_EQ(out.reports.size(), 1u);
    EXPECT_FALSE(out.reports[0].succ);
    EXPECT_FALSE(out.reports[0].rewarded);
    EXPECT_EQ(out.reports[0].frame - start, c.reportFrame);
    for (size_t i = 0; i < fakes.size(); ++i)
      EXPECT_EQ(fakes[i]->askedOnFrame, std::vector<int64_t>{start + 1 + int64_t(i)});
    EXPECT_TRUE(ads->m_tasks.empty());
  }
}

TEST_F(Walk, ServedRequestReportsOneFrameAfterTheNetworkEvent) {
  auto a = Fake(Advertiser::AdMob, false), b = Fake(Advertiser::UnityAd, true);
  Ads* ads = MakeAds({a, b});
  Outcomes out;
  int64_t start = frame();
  ads->ShowRewardedVideo(out.Callback(), AdPlacement::SkinReward);
  Frames(3);
  ASSERT_TRUE(b->last);
  // AdMob is asked on start + 1 and declines, which puts Unity, index 1 in the list, on start + 2.
  EXPECT_EQ(b->askedOnFrame, std::vector<int64_t>{start + 2});
  EXPECT_EQ(b->last->Placement, AdPlacement::SkinReward);
  EXPECT_EQ(b->last->CurrentAdIdx, 1);
  EXPECT_TRUE(out.reports.empty());
  // The network's reward, then its close, in the same frame: the first one wins.
  b->last->OnAdCompletedSuccess(true);
  b->last->OnAdCompletedSuccess(false);
  EXPECT_TRUE(b->last->IsFinished());
  // Both completions came between two steps, so the report belongs to the next step, event + 1.
  int64_t event = frame();
  Frames(3);
  ASSERT_EQ(out.reports.size(), 1u);
  EXPECT_TRUE(out.reports[0].succ);
  EXPECT_TRUE(out.reports[0].rewarded);
  EXPECT_EQ(out.reports[0].frame, event + 1);
}

TEST_F(Walk, CloseBeforeRewardReportsNoReward) {
  auto a = Fake(Advertiser::AdMob, true);
  Ads* ads = MakeAds({a});
  Outcomes out;
  ads->ShowRewardedVideo(out.Callback(), AdPlacement::ReviveReward);
  Frames(2);
  // The first completion fixes the reward flag, and the later reward does not raise it.
  a->last->OnAdCompletedSuccess(false);
  a->last->OnAdCompletedSuccess(true);
  Frames(3);
  ASSERT_EQ(out.reports.size(), 1u);
  EXPECT_TRUE(out.reports[0].succ);
  EXPECT_FALSE(out.reports[0].rewarded);
}

TEST_F(Walk, LateReqNextAdAsksTheNextAdapterWithoutASecondReport) {
  auto a = Fake(Advertiser::AdMob, true), b = Fake(Advertiser::UnityAd, true);
  Ads* ads = MakeAds({a, b});
  Outcomes out;
  ads->ShowBanner(out.Callback());
  Frames(2);
  a->last->OnAdCompletedSuccess();
  Frames(2);
  ASSERT_EQ(out.reports.size(), 1u);
  EXPECT_EQ(a->last->Placement, AdPlacement::ReviveReward);  // 0 on a banner task
  // A failure the network reports after serving moves the finished task on.
  a->last->ReqNextAd();
  Frames(2);
  EXPECT_EQ(b->askedOnFrame.size(), 1u);
  // The second adapter receives the same task object, although that task has already reported.
  EXPECT_EQ(b->last, a->last);
  b->last->OnAdCompletedSuccess();
  Frames(3);
  EXPECT_EQ(out.reports.size(), 1u);
}

TEST_F(Walk, MissingCallbackIsLoggedOnceAndTheTaskStillLeaves) {
  auto a = Fake(Advertiser::AdMob, false);
  Ads* ads = MakeAds({a});
  testing_support::LogCapture log;
  ads->ShowInterstitial(nullptr);
  // One adapter puts the outcome on frame 3; the fourth frame would expose a repeated warning.
  Frames(4);
  EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(ads->m_tasks.empty());
}

TEST_F(Walk, ThrowingCallbackIsLoggedAsAWarning) {
  Ads* ads = MakeAds({Fake(Advertiser::AdMob, false)});
  testing_support::LogCapture log;
  // The exception has to be caught within the step. If it got out of Frames, the test would fail
  // before it read the log.
  ads->ShowInterstitial([](bool, bool) { throw std::runtime_error("screen gone"); });
  Frames(4);
  auto warnings = log.At(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("screen gone"), std::string::npos);
}

TEST_F(Walk, DestroyedFacadeStopsTheWalk) {
  auto a = Fake(Advertiser::AdMob, false), b = Fake(Advertiser::UnityAd, false);
  Ads* ads = MakeAds({a, b});
  Outcomes out;
  ads->ShowInterstitial(out.Callback());
  // One frame is enough for the first adapter only. The second would be asked on frame 2 and the
  // report would come on frame 4, both well within the six frames stepped after the facade is
  // gone.
  Frames(1);
  world.DestroyImmediate(ads->gameObject());
  Frames(6);
  EXPECT_EQ(a->askedOnFrame.size(), 1u);
  EXPECT_TRUE(b->askedOnFrame.empty());
  EXPECT_TRUE(out.reports.empty());
}

}  // namespace
