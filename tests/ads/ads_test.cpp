/*
 * Covers the facade apart from the request walk: building and ordering adapters, rewarded
 * readiness, start-up errors, shutdown, and the pacing rule that decides when an interstitial may
 * play. Adapters are built once, in a fixed order, and then sorted into one list per ad type,
 * which requests and readiness checks go through from the front. Pacing combines the remote
 * settings, the current level and the clock with what the facade remembers of the last ad shown.
 */
#include <optional>

#include "ads/admob.h"
#include "ads/fb_ad.h"
#include "ads/unity_ad.h"
#include "tests/ads/ads_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using Facade = AdsFixture;

std::shared_ptr<FakeAd> Fake(Advertiser a, bool serves = false) {
  return std::make_shared<FakeAd>(a, serves);
}
std::vector<Advertiser> Order(const std::vector<std::shared_ptr<AdBase>>& list) {
  std::vector<Advertiser> out;
  for (auto& a : list) out.push_back(a->Advertiser());
  return out;
}

TEST_F(Facade, BuildsTheThreeNetworksAndSortsThemPerType) {
  // Passing no adapters leaves the default factories in force, so the real network classes are
  // built here.
  Ads* ads = MakeAds();
  EXPECT_EQ(Ads::Instance.get(), ads);
  // Creation order differs from priority: m_ads keeps the first, while the three per-type lists
  // are sorted by the second.
  const std::vector<Advertiser> created = {Advertiser::AdMob, Advertiser::FBAd,
                                           Advertiser::UnityAd};
  const std::vector<Advertiser> priority = {Advertiser::AdMob, Advertiser::UnityAd,
                                            Advertiser::FBAd};
  EXPECT_EQ(Order(ads->m_ads), created);
  EXPECT_EQ(Order(ads->m_bannerAds), priority);
  EXPECT_EQ(Order(ads->m_interstitialAds), priority);
  EXPECT_EQ(Order(ads->m_rewardedVideoAds), priority);
  for (auto& a : ads->m_ads) {
    int expected = a->Advertiser() == Advertiser::AdMob     ? 0
                   : a->Advertiser() == Advertiser::UnityAd ? 1
                                                            : 2;
    EXPECT_EQ(a->BannerOrder, expected);
    EXPECT_EQ(a->InterstitialOrder, expected);
    EXPECT_EQ(a->RewardedVideoOrder, expected);
  }
}

TEST_F(Facade, MissingNetworksAreSkippedAndUnknownOnesLeftOut) {
  auto fb = Fake(Advertiser::FBAd), admob = Fake(Advertiser::AdMob),
       odd = Fake(static_cast<Advertiser>(9));
  Ads* ads = MakeAds({fb, odd, admob});
  EXPECT_EQ(Order(ads->m_bannerAds),
            (std::vector<Advertiser>{Advertiser::AdMob, Advertiser::FBAd}));
  EXPECT_EQ(admob->BannerOrder, 0);
  // The order number is the network's place in the full priority, not its index in the list. With
  // Unity absent, FBAd is second in the list and still has 2; an unknown network keeps -1.
  EXPECT_EQ(fb->RewardedVideoOrder, 2);
  EXPECT_EQ(odd->InterstitialOrder, -1);
}

TEST_F(Facade, RewardedReadinessStopsAtTheFirstReadyAdapter) {
  auto a = Fake(Advertiser::AdMob), u = Fake(Advertiser::UnityAd), f = Fake(Advertiser::FBAd);
  Ads* ads = MakeAds({a, u, f});
  EXPECT_FALSE(ads->IsRewardedVideoReady(AdPlacement::SkipReward));
  // While nothing is ready the check has to go through the whole list, so even the last adapter
  // has been asked once.
  EXPECT_EQ(f->readyAsked, 1);
  f->ready = true;
  EXPECT_TRUE(ads->IsRewardedVideoReady(AdPlacement::SkipReward));
  a->ready = true;
  EXPECT_TRUE(ads->IsRewardedVideoReady(AdPlacement::SkipReward));
  EXPECT_EQ(u->readyAsked, 2);  // not asked the third time
}

TEST_F(Facade, SecondFacadeRemovesItselfAndChangesNothing) {
  int made = 0;
  // The factory counts its calls, which shows that the second facade gives up before it builds any
  // adapter.
  Ads::SetAdapterKinds({[&made] {
    ++made;
    return std::shared_ptr<AdBase>(Fake(Advertiser::AdMob));
  }});
  Ads* first = engine::GameObject::Create("Ads")->AddComponent<Ads>();
  auto* second = engine::GameObject::Create("Ads2");
  second->AddComponent<Ads>();
  // Gives the surplus object a frame to disappear before the world is searched for it.
  Frames(1);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Ads::Instance.get(), first);
  EXPECT_EQ(world.FindActive("Ads2"), nullptr);
  EXPECT_EQ(first->m_ads.size(), 1u);
}

struct ThrowingAd : FakeAd {
  ThrowingAd() : FakeAd(::Advertiser::UnityAd, false) {}
  void Init() override { throw std::runtime_error("no network"); }
};

TEST_F(Facade, AdapterStartUpErrorLeavesEveryListEmpty) {
  testing_support::LogCapture log;
  // The first adapter starts normally and the second throws. The error discards both, so no list
  // is left half filled.
  Ads* ads = MakeAds({Fake(Advertiser::AdMob), std::make_shared<ThrowingAd>()});
  EXPECT_TRUE(ads->m_bannerAds.empty());
  EXPECT_TRUE(ads->m_rewardedVideoAds.empty());
  EXPECT_EQ(log.At(engine::LogLevel::Error).size(), 1u);
  Outcomes out;
  int64_t start = frame();
  ads->ShowRewardedVideo(out.Callback(), AdPlacement::ReviveReward);
  Frames(3);
  ASSERT_EQ(out.reports.size(), 1u);
  EXPECT_FALSE(out.reports[0].succ);
  // Requests still get an answer: an empty list reports failure two frames after the request.
  EXPECT_EQ(out.reports[0].frame - start, 2);
}

struct RecordingAd : FakeAd {
  RecordingAd(::Advertiser a, std::vector<::Advertiser>* sink) : FakeAd(a, false), sink(sink) {}
  // Must outlive the adapter's OnDestroy, which writes through this pointer.
  std::vector<::Advertiser>* sink;
  void OnDestroy() override { sink->push_back(adv); }
};

TEST_F(Facade, ShutdownReleasesAdaptersInListOrder) {
  std::vector<Advertiser> released;
  Ads* ads = MakeAds({std::make_shared<RecordingAd>(Advertiser::AdMob, &released),
                      std::make_shared<RecordingAd>(Advertiser::FBAd, &released),
                      std::make_shared<RecordingAd>(Advertiser::UnityAd, &released)});
  // Destroying the facade here, not in the fixture's teardown, makes the adapters write while the
  // local vector still exists. The expected order is that of creation, not of priority.
  world.DestroyImmediate(ads->gameObject());
  EXPECT_EQ(released,
            (std::vector<Advertiser>{Advertiser::AdMob, Advertiser::FBAd, Advertiser::UnityAd}));
}

// The pacing rule: each case starts a fresh run on a fixed clock.
TEST_F(Facade, InterstitialPacing) {
  // Each row changes one condition. An interstitial needs delivered settings with show_ad on, a
  // level no lower than in_startlv, and no rewarded video on the same level; after that either the
  // level rule or the time rule decides.
  struct Case {
    const char* name;
    std::optional<std::map<std::string, std::string>> remote;  // none: never delivered
    int playedOnLevel;   // PlayedInterstitialAds on this level first; 0 for none
    float secondsAfter;  // real seconds between that (or start-up) and the question
    int level;
    int lastRewardLevel;
    bool expected;
  };
  using M = std::map<std::string, std::string>;
  // With nothing but the switch set, the defaults apply: start level 3 and a gap of one level.
  // After an ad on level 5, level 5 gives 0 and is refused, and level 6 gives 1 and passes;
  // in_played 2 needs level 7. A lower level, 4 after 8, gives -4 and is refused.
  const M on = {{"show_ad", "1"}};
  // An in_ruler of 0 selects the time rule, which wants strictly more than the interval: 25 s is
  // refused and 25.05 s passes. Start-up counts as the last ad when none was shown. Blanks around
  // a number are accepted, but "40.5" is not a whole number and falls back to 25, so 26 s is
  // enough.
  const M time25 = {{"show_ad", "1"}, {"in_ruler", "0"}, {"in_interval", "25"}};
  const Case cases[] = {
      {"settings not delivered", std::nullopt, 0, 100, 10, 0, false},
      {"show_ad off", M{{"show_ad", "0"}, {"in_startlv", "1"}}, 0, 100, 10, 0, false},
      {"below start level", on, 0, 0, 2, 0, false},
      {"start level, none shown yet", on, 0, 0, 3, 0, true},
      {"same level as the last", on, 5, 0, 5, 0, false},
      {"next level", on, 5, 0, 6, 0, true},
      {"in_played 2, one level on", M{{"show_ad", "1"}, {"in_played", "2"}}, 5, 0, 6, 0, false},
      {"in_played 2, two levels on", M{{"show_ad", "1"}, {"in_played", "2"}}, 5, 0, 7, 0, true},
      {"rewarded video on this level", on, 0, 0, 6, 6, false},
      {"level restarted lower", M{{"show_ad", "1"}, {"in_startlv", "1"}}, 8, 0, 4, 0, false},
      {"time rule, exactly the interval", time25, 5, 25.0f, 9, 0, false},
      {"time rule, just after", time25, 5, 25.05f, 9, 0, true},
      {"time rule from start-up", time25, 0, 10.0f, 9, 0, false},
      {"time rule, blank-padded interval",
       M{{"show_ad", "1"}, {"in_ruler", "0"}, {"in_interval", " 40 "}}, 5, 30.0f, 9, 0, false},
      {"time rule, fractional interval reads 25",
       M{{"show_ad", "1"}, {"in_ruler", "0"}, {"in_interval", "40.5"}}, 5, 26.0f, 9, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World w;
    // The start time has to be fixed before the facade exists, because the time rule may count
    // from start-up.
    engine::Clock::SetStart(*engine::LocalTime::Parse("2024-03-01T12:00:00"));
    sdk::GameAnalytics::Get().Initialize();
    if (c.remote) sdk::GameAnalytics::Get().SetRemoteSettings(*c.remote);
    w.Step(0.02f);
    Ads* ads = MakeAds({Fake(Advertiser::AdMob)});
    if (c.playedOnLevel) {
      // The level must be set first: PlayedInterstitialAds stores the level that is current when
      // it is called.
      level = c.playedOnLevel;
      ads->PlayedInterstitialAds();
      EXPECT_EQ(ads->m_lastInterstitialLevel, c.playedOnLevel);
    }
    // Steps of 0.05 s let the two boundary rows differ by a single step.
    w.Run(c.secondsAfter, 0.05f);
    level = c.level;
    ads->LastRewardVideoLevel = c.lastRewardLevel;
    EXPECT_EQ(ads->CanPlayInterstitial(), c.expected);
  }
}

TEST_F(Facade, InitControlResetsThePacing) {
  engine::Clock::SetStart(*engine::LocalTime::Parse("2024-03-01T12:00:00"));
  Remote({{"show_ad", "1"}});
  Ads* ads = MakeAds({Fake(Advertiser::AdMob)});
  level = 7;
  ads->PlayedInterstitialAds();
  EXPECT_FALSE(ads->CanPlayInterstitial());
  ads->InitControl();
  // A last level of -100 lies far enough back that the gap rule cannot refuse: on level 7 the gap
  // is 107.
  EXPECT_EQ(ads->m_lastInterstitialLevel, -100);
  EXPECT_TRUE(ads->CanPlayInterstitial());
}

}  // namespace
