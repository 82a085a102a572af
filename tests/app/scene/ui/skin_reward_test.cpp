/*
 * Tests the skin offer that follows a won level: when it is due, which skin it picks, and what its
 * two buttons leave behind. The rule and the pick are checked directly through tables, the rest by
 * playing the main scene with simulated ad networks whose fill and viewer are chosen per test. A
 * scene test sets the preferences, lets the videos load, wins the level, finds the open offer and
 * presses a button. Results are then read from the preference store, the skin manager and the play
 * state.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "ads/sdk/ad_behaviour.h"
#include "ads/sdk/ad_simulator.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/app/scene/play_fixture.h"
#include "ui/screens/succ_screen.h"
#include "ui/skin_manager.h"
#include "ui/skin_offer.h"
#include "ui/skin_reward.h"

namespace {

// All three networks behave alike, so an outcome does not depend on which of them is asked for the
// ad.
void UseAds(sdk::Viewer viewer, bool fill) {
  sdk::AdBehaviour b;
  b.viewer = viewer;
  b.rewardedSeconds = 0.5f;
  for (const char* n : {"admob", "audience", "unity"}) {
    b.Network(n).rewarded = {fill, 0.5f};
    b.Network(n).interstitial = {fill, 0.5f};
  }
  sdk::AdSimulator::Get().SetBehaviour(b);
}

// A screen already marked for destruction counts as closed, even while it is still listed under
// the popup root.
SkinReward* OpenReward() {
  for (engine::Transform* t : UIManager::Instance->Popup->transform()->children())
    if (auto* s = t->gameObject()->GetComponent<SkinReward>();
        s && !t->gameObject()->destroyPending())
      return s;
  return nullptr;
}

engine::Button* UseButton(SkinReward* s) {
  for (engine::Button* b : s->gameObject()->GetComponentsInChildren<engine::Button>())
    if (b->gameObject()->name() == "UseButton") return b;
  return nullptr;
}

// The main scene on empty boards with the simulated networks behaving as asked.
struct AdsFixture : testing_support::PlayFixture {
  // The ad setup is handed to the base as a callable, because the base constructor runs before
  // this body could. Its arguments are captured by value, so the callable does not depend on this
  // constructor's parameters.
  AdsFixture(sdk::Viewer viewer, bool fill, const std::map<std::string, int>& prefs)
      : PlayFixture(prefs, [viewer, fill] { UseAds(viewer, fill); }) {}
};

// Level 6 won with a rewarded video loaded: the offer opens over the success screen. The
// stored unanswered offer makes the pick skin 4.
struct WonLevelSix {
  AdsFixture f;
  explicit WonLevelSix(sdk::Viewer viewer = sdk::Viewer::Finish, bool fill = true,
                       std::map<std::string, int> prefs = {{"LevelNum", 6},
                                                           {"SkinRewardToPlayed", 4}})
      : f(viewer, fill, prefs) {
    f.Frames(60);  // the videos load
    // The win has to come after the loading frames, since an offer needs a ready video. The
    // quarter second that follows gives the offer time to open.
    f.play().GameSuccess();
    f.Seconds(0.25f);
  }
  int loads() const { return f.loads; }
};

TEST(SkinOfferTest, AWonLevelSixOffersTheStoredSkinOverTheSuccessScreen) {
  WonLevelSix w;
  SkinReward* s = OpenReward();
  ASSERT_NE(s, nullptr);
  EXPECT_NE(SuccScreen::Instance, nullptr);
  EXPECT_EQ(s->m_skinId, 4);
  ASSERT_NE(s->Icon->sprite, nullptr);
  EXPECT_EQ(s->Icon->sprite->texture, "Skin/PeopleSkinUI/Skin04");
  EXPECT_EQ(s->LevelText->text, "Level 6 Passed!");
  // Showing the offer does not answer it: the stored id stays until the player takes or declines
  // the skin.
  EXPECT_EQ(engine::Prefs::Store().GetInt("SkinRewardToPlayed", 0), 4);
}

struct OfferCase {
  const char* name;
  int level, lastSkinLevel;
  bool fill;
  bool offered;
};

TEST(SkinOfferTest, OffersOnlyWhenTheRuleAndAVideoAllow) {
  const std::vector<OfferCase> rows = {
      {"level 6", 6, 0, true, true},
      {"level 3", 3, 0, true, false},
      {"level 7", 7, 0, true, false},
      {"no video ready", 6, 0, false, false},
      {"skin taken three levels ago", 9, 7, true, false},
      {"skin taken six levels ago", 12, 7, true, true},
  };
  for (const OfferCase& row : rows) {
    // These prefs replace the default map, so no unanswered offer is stored and the level is the
    // row's own. Only the opening of the screen is checked, not which skin it holds.
    WonLevelSix w(sdk::Viewer::Finish, row.fill,
                  {{"LevelNum", row.level}, {"LastSkinRewardLevel", row.lastSkinLevel}});
    EXPECT_EQ(OpenReward() != nullptr, row.offered) << row.name;
  }
}

// In these rows levelNum is won + 1, the level stored once the win has counted. last is the stored
// level at which a skin was last taken, 0 when there was none.
struct DueCase {
  int won, levelNum, last;
  bool due;
};

// The rest is measured from levelNum: with last at 7, winning 9 gives 10 - 7 = 3 and no offer,
// winning 12 gives 13 - 7 = 6 and an offer. The final two rows mark the border, 31 - 26 = 5
// against 31 - 25 = 6.
TEST(SkinOfferTest, RuleIsEveryThirdLevelFromSixWithARestAfterATakenSkin) {
  const std::vector<DueCase> rows = {
      {1, 2, 0, false},    {3, 4, 0, false},   {5, 6, 0, false},  {6, 7, 0, true},
      {7, 8, 0, false},    {9, 10, 0, true},   {9, 10, 7, false}, {12, 13, 7, true},
      {30, 31, 26, false}, {30, 31, 25, true},
  };
  for (const DueCase& r : rows)
    EXPECT_EQ(SkinOfferRule::IsDue(r.won, r.levelNum, r.last), r.due)
        << r.won << " " << r.levelNum << " " << r.last;
}

SkinInfo Skin(int id, bool video, bool unlocked = false) {
  SkinInfo s;
  s.SkinId = id;
  s.CanVideoGot = video;
  s.IsUnlock = unlocked;
  return s;
}

struct PickCase {
  const char* name;
  std::vector<SkinInfo> list;
  int pending, current;
  std::set<int> allowed;  // empty: none offered
};

// A pending skin is kept only while it is listed, still locked, obtainable by video and not the
// current one. Otherwise the pick falls to another skin that meets the same conditions, or to
// none.
TEST(SkinOfferTest, PickPrefersTheOpenOfferAndNeverTheCurrentSkin) {
  const std::vector<PickCase> rows = {
      {"open offer kept", {Skin(0, false), Skin(1, true), Skin(2, true)}, 2, 0, {2}},
      {"open offer is current", {Skin(1, true), Skin(2, true)}, 2, 2, {1}},
      {"open offer unlocked", {Skin(1, true), Skin(2, true, true)}, 2, 0, {1}},
      {"open offer not by video", {Skin(1, true), Skin(3, false)}, 3, 0, {1}},
      {"no offer open", {Skin(1, true), Skin(2, true), Skin(3, true)}, -1, 2, {1, 3}},
      {"only the current one left", {Skin(0, false), Skin(1, true)}, -1, 1, {}},
      {"no video skin", {Skin(0, false), Skin(1, true, true)}, -1, 0, {}},
      {"empty catalogue", {}, 4, 0, {}},
  };
  SkinManager& skins = GGame::Game::SkinManager();
  // The manager outlives a row and is shared, so the shipped list is copied here and put back at
  // the end. The checks in between are EXPECTs, which do not leave the test early and skip that.
  const std::vector<SkinInfo> shipped = skins.SkinList;
  for (const PickCase& row : rows) {
    skins.SkinList = row.list;
    // Where several skins are allowed the pick may vary, so repeating it gives a wrong choice more
    // chances to show.
    for (int i = 0; i < 20; ++i) {
      const std::optional<int> got = SkinOfferRule::PickSkin(skins, row.pending, row.current);
      if (row.allowed.empty())
        EXPECT_FALSE(got.has_value()) << row.name;
      else
        EXPECT_TRUE(got && row.allowed.count(*got)) << row.name << " got " << got.value_or(-99);
    }
  }
  skins.SkinList = shipped;
}

TEST(SkinRewardTest, PicturePathHasAtLeastTwoDigits) {
  const std::vector<std::pair<int, std::string>> rows = {
      {7, "Skin/PeopleSkinUI/Skin07"},
      {12, "Skin/PeopleSkinUI/Skin12"},
      {0, "Skin/PeopleSkinUI/Skin00"},
      {123, "Skin/PeopleSkinUI/Skin123"},
  };
  for (const auto& [id, path] : rows) EXPECT_EQ(SkinReward::PicturePath(id), path);
}

TEST(SkinRewardTest, CancelShowsFromTwoSecondsOfGameTime) {
  WonLevelSix w;
  SkinReward* s = OpenReward();
  ASSERT_NE(s, nullptr);
  engine::GameObject* cancel = s->BtnCancel;
  EXPECT_FALSE(cancel->activeSelf());
  // Game time stands still: however long it stays up, no cancel.
  w.f.world.time().timeScale = 0;
  // Frames still run here, so a cancel button timed by frames or real time would appear and fail
  // the check.
  for (int i = 0; i < 300; ++i) w.f.Frames(1);
  EXPECT_FALSE(cancel->activeSelf());
  w.f.world.time().timeScale = 1;
  w.f.Seconds(1.9f);  // about 1.93 s of game time since the screen started
  EXPECT_FALSE(cancel->activeSelf());
  w.f.Seconds(0.1f);
  EXPECT_TRUE(cancel->activeSelf());
}

// skin, lastSkinLevel and toPlayed are the values expected once the screen has closed. A skin
// taken after winning level 6 is recorded at 7, the level by then stored as next, and -1 in
// toPlayed means that no offer is open.
struct OutcomeCase {
  const char* name;
  sdk::Viewer viewer;
  bool fill;
  bool cancel;  // the cancel button instead of the use button
  int skin, lastSkinLevel, toPlayed;
  bool closed, networkFail;
};

TEST(SkinRewardTest, UseAndCancelOutcomes) {
  const std::vector<OutcomeCase> rows = {
      {"finished video", sdk::Viewer::Finish, true, false, 4, 7, -1, true, false},
      {"closed video", sdk::Viewer::Close, true, false, 0, 0, -1, true, false},
      {"cancel", sdk::Viewer::Finish, true, true, 0, 0, -1, true, false},
  };
  for (const OutcomeCase& row : rows) {
    WonLevelSix w(row.viewer, row.fill);
    SkinReward* s = OpenReward();
    ASSERT_NE(s, nullptr) << row.name;
    const int loadsBefore = w.loads();
    // This pointer turns null when the screen is destroyed, which both ends the wait below and
    // proves the closing. The raw s must not be used after the press has taken effect.
    engine::Ptr<SkinReward> live = s;
    if (row.cancel) {
      w.f.Seconds(2.05f);
      s->BtnCancel->GetComponent<engine::Button>()->Press();
    } else {
      UseButton(s)->Press();
    }
    for (int i = 0; i < 120 && live; ++i) w.f.Frames(1);
    EXPECT_EQ(live == nullptr, row.closed) << row.name;
    EXPECT_EQ(GGame::Game::SkinManager().CurrentSkinId.Value(), row.skin) << row.name;
    // The fallback -9 matches no expected value, so a key that was never written fails the check.
    EXPECT_EQ(engine::Prefs::Store().GetInt("CurrentSkinId", -9), row.skin) << row.name;
    EXPECT_EQ(engine::Prefs::Store().GetInt("LastSkinRewardLevel", -9), row.lastSkinLevel)
        << row.name;
    EXPECT_EQ(engine::Prefs::Store().GetInt("SkinRewardToPlayed", -9), row.toPlayed) << row.name;
    // Closing starts the next level: the stored one, built anew, with the popups gone.
    EXPECT_EQ(w.loads(), loadsBefore + 1) << row.name;
    EXPECT_EQ(w.f.play().GameState, GameState::Gaming) << row.name;
    EXPECT_EQ(w.f.play().CurrentLevel(), 7) << row.name;
    EXPECT_EQ(w.f.popupCount(), 0) << row.name;
    if (!row.cancel) {
      // The video counts for the level that was won, 6, even when the viewer closed it early and
      // got no skin.
      EXPECT_EQ(Ads::Instance->LastRewardVideoLevel, 6) << row.name;
    }
  }
}

// Level 4 is not due for an offer, so the screen is opened by hand and given its skin. With no
// fill, pressing use must change neither the current skin nor the stored offer, and cancelling
// later must clear that offer.
TEST(SkinRewardTest, NoVideoShowsTheNoticeAndKeepsTheScreen) {
  AdsFixture f(sdk::Viewer::Finish, false, {{"LevelNum", 4}, {"SkinRewardToPlayed", 7}});
  f.Frames(60);
  SkinReward* s = f.ui().ShowSkinReward();
  ASSERT_NE(s, nullptr);
  s->Setup(7);
  f.Frames(1);
  UseButton(s)->Press();
  f.Frames(120);
  EXPECT_EQ(OpenReward(), s);
  EXPECT_TRUE(s->NetworkFail->activeSelf());
  EXPECT_EQ(engine::Prefs::Store().GetInt("SkinRewardToPlayed", -9), 7);
  EXPECT_EQ(engine::Prefs::Store().GetInt("CurrentSkinId", -9), 0);
  // Both buttons still work: cancel closes it.
  f.Seconds(2.1f);
  s->BtnCancel->GetComponent<engine::Button>()->Press();
  f.Frames(1);
  EXPECT_EQ(OpenReward(), nullptr);
  EXPECT_EQ(engine::Prefs::Store().GetInt("SkinRewardToPlayed", -9), -1);
}

}  // namespace
