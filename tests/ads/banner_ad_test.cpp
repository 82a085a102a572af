#include "ads/banner_ad.h"
#include "tests/ads/ads_fixture.h"
#include "tests/support/log_capture.h"

namespace {

class BannerAdTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    AllFill(false, 0.0f);
  }
  // Frames on which AdMob (first in the list) was asked for a banner.
  std::vector<int64_t> asks;
  void Track(testing_support::LogCapture& log, int frames) {
    for (int i = 0; i < frames; ++i) {
      size_t before = log.lines().size();
      world.Step(kDt);
      for (size_t j = before; j < log.lines().size(); ++j)
        if (log.lines()[j] == "admob-showbanner") asks.push_back(frame());
    }
  }
  BannerAd* Driver() { return engine::GameObject::Create("BannerAd")->AddComponent<BannerAd>(); }
};

TEST_F(BannerAdTest, RetriesEveryHalfSecondPlusTheWalkWhileNoNetworkFills) {
  Remote({{"show_ad", "1"}});
  MakeAds();
  testing_support::LogCapture log;
  Driver();
  Track(log, 200);
  ASSERT_GE(asks.size(), 4u);
  // The walk: AdMob's failure arrives a frame after it is asked, Unity declines, the
  // Audience Network fails likewise, the list ends, the report follows: 7 frames; then 0.5 s.
  for (size_t i = 1; i < asks.size(); ++i) {
    int64_t gap = asks[i] - asks[i - 1];
    EXPECT_GE(gap, 7 + 30);
    EXPECT_LE(gap, 7 + 31);
  }
}

TEST_F(BannerAdTest, ServedBannerStaysAndIsNotAskedAgain) {
  sdk::AdSimulator::Get().behaviour().Network("audience").banner = {true, 0.2f};
  Remote({{"show_ad", "1"}});
  MakeAds();
  testing_support::LogCapture log;
  Driver();
  Track(log, 300);
  EXPECT_EQ(asks.size(), 1u);
  EXPECT_EQ(sdk::AdSimulator::Get().bannerNetwork(), "Audience Network");
}

TEST_F(BannerAdTest, SwitchOffAtStartMeansNoBannerAllRun) {
  MakeAds();
  testing_support::LogCapture log;
  Driver();
  Track(log, 10);
  Remote({{"show_ad", "1"}});  // arrives after start: too late
  Track(log, 100);
  EXPECT_TRUE(asks.empty());
}

TEST_F(BannerAdTest, SecondDriverRemovesItself) {
  BannerAd* first = Driver();
  engine::GameObject::Create("BannerAd2")->AddComponent<BannerAd>();
  world.Step(kDt);
  EXPECT_EQ(BannerAd::Instance.get(), first);
  EXPECT_EQ(world.FindActive("BannerAd2"), nullptr);
}

}  // namespace
