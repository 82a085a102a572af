/*
 * Tests the simulated ad SDK, first its behaviour scripts and notification queue, then whole ads
 * drawn by the on-screen presenter. The later tests show an ad through Ads, advance the world by
 * hand, and look up the ad's objects by name to read labels or press the close button. What the
 * game is told arrives in `out`, so each of them can compare the screen with the reports.
 */
#include "ads/admob.h"
#include "ads/sdk/ui_ad_presenter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/ads/ads_fixture.h"

namespace {

using Simulator = AdsFixture;

TEST_F(Simulator, BehaviourKeysApplyOnTopOfTheBase) {
  sdk::AdBehaviour base;
  base.Network("unity").rewarded = {true, 4};
  // The script leaves unity's rewarded entry out, so the 4 seconds from the base must survive
  // although "supported" changes in the same network.
  auto b = sdk::ParseAdBehaviour(nlohmann::json::parse(R"({
      "viewer": "wait", "rewarded_seconds": 2,
      "admob": {"banner": {"fill": "no", "load_seconds": 0.5}},
      "networks": {"audience": {"interstitial": {"fill": false}}, "unity": {"supported": false}}
    })"),
                                 base);
  EXPECT_EQ(b.viewer, sdk::Viewer::Wait);
  EXPECT_FLOAT_EQ(b.rewardedSeconds, 2);
  // With "networks" present the networks are read from there only.
  EXPECT_TRUE(b.Network("admob").banner.fill);
  EXPECT_FALSE(b.Network("audience").interstitial.fill);
  EXPECT_FALSE(b.Network("unity").supported);
  EXPECT_FLOAT_EQ(b.Network("unity").rewarded.loadSeconds, 4);

  // Without "networks", the top-level "admob" object is read as that network's settings, and the
  // string "no" counts as false.
  auto flat = sdk::ParseAdBehaviour(nlohmann::json::parse(
      R"({"viewer": "close", "admob": {"banner": {"fill": "no", "load_seconds": 0.5}}})"));
  EXPECT_EQ(flat.viewer, sdk::Viewer::Close);
  EXPECT_FALSE(flat.Network("admob").banner.fill);
  EXPECT_FLOAT_EQ(flat.Network("admob").banner.loadSeconds, 0.5f);
}

// An ad's length ends up as whole seconds on its countdown: 1e10 once reached an int
// conversion out of range. Values past an hour keep what was there, and a script is refused.
TEST_F(Simulator, AdLengthsAreBoundedToAnHour) {
  // 3600 is the last accepted value and 3600.5 falls just outside, which pins the limit as
  // inclusive; 0 is accepted as well.
  struct Case {
    double seconds;
    bool accepted;
  } cases[] = {{0, true}, {3600, true}, {3600.5, false}, {1e10, false}, {-1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const nlohmann::json j = {{"interstitial_seconds", c.seconds}, {"rewarded_seconds", c.seconds}};
    const sdk::AdBehaviour b = sdk::ParseAdBehaviour(j);
    // 5 and 15 seconds are the defaults a refused value leaves in place. Parsing drops such a
    // value without failing; it is CheckAdBehaviour that returns the fault text.
    EXPECT_FLOAT_EQ(b.interstitialSeconds, c.accepted ? static_cast<float>(c.seconds) : 5.0f);
    EXPECT_FLOAT_EQ(b.rewardedSeconds, c.accepted ? static_cast<float>(c.seconds) : 15.0f);
    const std::string fault = sdk::CheckAdBehaviour(j, "ads");
    EXPECT_EQ(fault.empty(), c.accepted) << fault;
    if (!c.accepted) {
      EXPECT_NE(fault.find("0 to 3600"), std::string::npos) << fault;
    }
  }
}

// Tied to the contents of the shipped file: adding a network there or changing its viewer means
// changing these expectations too.
TEST_F(Simulator, ShippedBehaviourFileIsReadable) {
  auto b = sdk::LoadAdBehaviourFile(sdk::DefaultAdBehaviourPath());
  EXPECT_EQ(b.networks.size(), 3u);
  EXPECT_EQ(b.viewer, sdk::Viewer::Wait);
}

TEST_F(Simulator, NotificationsWaitForALaterFrameInPostingOrder) {
  auto& sim = sdk::AdSimulator::Get();
  std::vector<int> seen;
  // Posted first but delayed, so it must not hold up the undelayed posts behind it.
  sim.Post([&] { seen.push_back(2); }, 0.05);
  sim.Post([&] { seen.push_back(1); });
  sim.Post([&] {
    seen.push_back(3);
    // Posted from inside a running notification, so it waits for the next frame even without a
    // delay: the first step yields 1 and 3, and 4 follows ahead of the delayed 2.
    sdk::AdSimulator::Get().Post([&] { seen.push_back(4); });
  });
  EXPECT_TRUE(seen.empty());
  world.Step(kDt);
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
  world.Run(0.1f, kDt);
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 4, 2}));
}

class Overlay : public AdsFixture {
 protected:
  // The behaviour and presenter are set before the Ads object is made, and the closing 0.2 s run
  // leaves time for loading before a test asks for an ad. The 1 s video keeps the countdown tests
  // short.
  void SetUp() override {
    AdsFixture::SetUp();
    AllFill(true, 0.1f);
    auto& b = sdk::AdSimulator::Get().behaviour();
    b.viewer = sdk::Viewer::Wait;
    b.rewardedSeconds = 1.0f;
    sdk::AdSimulator::Get().SetPresenter(std::make_unique<sdk::UiAdPresenter>());
    ads = MakeAds({std::make_shared<AdMob>()});
    world.Run(0.2f, kDt);
  }
  // Returns null while no close button is active, which the tests read as no full-screen ad being
  // up.
  engine::Button* CloseButton() {
    engine::GameObject* go = world.FindActive("AdClose");
    return go ? go->GetComponent<engine::Button>() : nullptr;
  }
  // Gives an empty string when no active object has the name, so a missing label fails the
  // comparison instead of crashing. An object that is found must carry a Text.
  std::string Label(const char* name) {
    engine::GameObject* go = world.FindActive(name);
    return go ? go->GetComponent<engine::Text>()->text : "";
  }
  Ads* ads = nullptr;
  Outcomes out;
};

TEST_F(Overlay, ClosingBeforeTheCountdownEndsIsASkip) {
  EXPECT_EQ(CloseButton(), nullptr);
  ads->ShowRewardedVideo(out.Callback(), AdPlacement::ReviveReward);
  world.Run(0.1f, kDt);
  ASSERT_NE(CloseButton(), nullptr);
  EXPECT_EQ(Label("AdNetwork"), "AdMob test ad");
  EXPECT_EQ(Label("AdFormat"), "Rewarded video");
  // About 0.9 s of the 1 s video is left here, still shown as a whole second.
  EXPECT_EQ(Label("AdCountdown"), "1 s");
  CloseButton()->Press();
  world.Run(0.1f, kDt);
  EXPECT_EQ(CloseButton(), nullptr);
  ASSERT_EQ(out.reports.size(), 1u);
  // succ and rewarded are separate answers: a skipped ad still counts as shown but earns nothing.
  EXPECT_TRUE(out.reports[0].succ);
  EXPECT_FALSE(out.reports[0].rewarded);
}

TEST_F(Overlay, WaitingOutTheCountdownEarnsTheReward) {
  ads->ShowRewardedVideo(out.Callback(), AdPlacement::SkinReward);
  // 1.2 s outlasts the 1 s video, so the countdown has ended while the ad is still up.
  world.Run(1.2f, kDt);
  EXPECT_EQ(Label("AdCountdown"), "Done - close to continue");
  // The reward is reported at the end of the video; the ad stays up until closed.
  ASSERT_EQ(out.reports.size(), 1u);
  EXPECT_TRUE(out.reports[0].rewarded);
  ASSERT_NE(CloseButton(), nullptr);
  CloseButton()->Press();
  world.Run(0.1f, kDt);
  EXPECT_EQ(CloseButton(), nullptr);
  // Closing after the reward must not send a second report.
  EXPECT_EQ(out.reports.size(), 1u);
}

// A script's {"click": "AdClose"} is a pointer press and release at the button's centre:
// the ad must take it above the game's own canvas, whose buttons must not see it.
TEST_F(Overlay, CloseTakesThePointerAboveTheGameUi) {
  engine::GameObject* game = engine::GameObject::Create("GameCanvas");
  game->AddComponent<engine::Canvas>();
  auto* rt = game->AddComponent<engine::RectTransform>();
  // Stretched over the whole canvas, the game's button lies under the close button too, so a press
  // that leaked through would be counted in gameClicks.
  rt->SetAnchors({0, 0}, {1, 1});
  game->AddComponent<engine::Image>();
  int gameClicks = 0;
  game->AddComponent<engine::Button>()->onClick.AddListener([&] { ++gameClicks; });

  ads->ShowRewardedVideo(out.Callback(), AdPlacement::ReviveReward);
  world.Run(0.1f, kDt);
  engine::GameObject* close = world.FindActive("AdClose");
  ASSERT_NE(close, nullptr);
  const engine::Rect r = close->GetComponent<engine::RectTransform>()->WorldRect();
  const engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  engine::EventSystem::QueuePointerDown(at);
  // The step between press and release puts them in different frames, as with a real tap.
  world.Step(kDt);
  engine::EventSystem::QueuePointerUp(at);
  world.Run(0.1f, kDt);
  EXPECT_EQ(world.FindActive("AdClose"), nullptr);
  ASSERT_EQ(out.reports.size(), 1u);
  EXPECT_FALSE(out.reports[0].rewarded);
  EXPECT_EQ(gameClicks, 0);
}

TEST_F(Overlay, BannerIsAStripAlongTheBottom) {
  ads->ShowBanner(out.Callback());
  world.Run(0.3f, kDt);
  engine::GameObject* strip = world.FindActive("AdBanner");
  ASSERT_NE(strip, nullptr);
  auto* rt = strip->GetComponent<engine::RectTransform>();
  // y is 0 at the bottom edge, and the width must match the parent's for the strip to span the
  // screen.
  EXPECT_FLOAT_EQ(rt->CanvasRect().y, 0);
  EXPECT_GT(rt->CanvasRect().height, 0);
  EXPECT_FLOAT_EQ(rt->CanvasRect().width, rt->parentRect().width);
  EXPECT_EQ(Label("AdBannerText"), "AdMob test banner");
  // Two more seconds pass the 1 s video length set in SetUp; a banner must stay up regardless.
  world.Run(2.0f, kDt);
  EXPECT_NE(world.FindActive("AdBanner"), nullptr);
}

}  // namespace
