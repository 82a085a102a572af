/*
 * Exercises the skin catalogue at two levels: the manager's queries, random picks and current
 * skin, and the JSON parser on text with one fault at a time. Query tests fill SkinList directly
 * and need no file, while the loading tests go through LoadCatalogue. A skin qualifies for a video
 * or chest reward when that flag is set and it is still locked. Parser faults do not throw: they
 * show in the log and in the number of skins returned, so both are checked.
 */
#include "ui/skin_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/resources/resources.h"
#include "framework/random_tools.h"
#include "game/singleton.h"
#include "tests/support/log_capture.h"

using GGame::Singleton;

namespace {

SkinInfo Rec(int id, bool video, bool chest, bool unlocked) {
  SkinInfo s;
  s.SkinId = id;
  s.CanVideoGot = video;
  s.IsChest = chest;
  s.IsUnlock = unlocked;
  return s;
}

class SkinManagerTest : public ::testing::Test {
 protected:
  engine::World world;
  // Initialised after the world, as members are built in declaration order. Each test gets a newly
  // created manager.
  SkinManager& skins = Singleton<SkinManager>::Create();
};

TEST_F(SkinManagerTest, QueriesFollowTheCatalogue) {
  struct Case {
    const char* name;
    std::vector<SkinInfo> list;
    bool video, chest;
  };
  const std::vector<Case> cases = {
      {"empty", {}, false, false},
      {"only video skin unlocked",
       {Rec(1, true, false, true), Rec(2, false, true, false)},
       false,
       true},
      {"only chest skin unlocked",
       {Rec(1, true, false, false), Rec(2, false, true, true)},
       true,
       false},
      {"both kinds open", {Rec(1, true, true, false)}, true, true},
  };
  // The same manager serves every row, so each assignment must fully replace the previous list. An
  // empty optional from a pick has to agree with the matching Has query.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skins.SkinList = c.list;
    EXPECT_EQ(skins.HasVideoRewardSkin(), c.video);
    EXPECT_EQ(skins.HasChestRewardSkin(), c.chest);
    EXPECT_EQ(skins.GetRandVideoRewardSkin().has_value(), c.video);
    EXPECT_EQ(skins.GetRandChestRewardSkin().has_value(), c.chest);
  }
}

TEST_F(SkinManagerTest, GetSkinInfoReturnsTheFirstRecordWithTheId) {
  // The two records with id 4 differ in their flags, so CanVideoGot being true below can only come
  // from the first one.
  skins.SkinList = {Rec(4, true, false, false), Rec(7, false, false, false),
                    Rec(4, false, true, true)};
  ASSERT_TRUE(skins.GetSkinInfo(4));
  EXPECT_TRUE(skins.GetSkinInfo(4)->CanVideoGot);
  EXPECT_EQ(skins.GetSkinInfo(7)->SkinId, 7);
  EXPECT_FALSE(skins.GetSkinInfo(5));
}

// Over many draws the picks cover exactly the qualifying records.
TEST_F(SkinManagerTest, RandomPicksCoverOnlyQualifyingSkins) {
  skins.SkinList = {Rec(0, false, false, true), Rec(1, true, false, false),
                    Rec(2, true, true, true),   Rec(3, true, false, false),
                    Rec(4, false, true, false), Rec(5, false, true, false)};
  // A fixed seed makes the draws repeatable from run to run.
  GGame::RandomTools::Seed(1234);
  std::set<int> video, chest;
  // With two candidates for each kind, 200 even draws would miss one of them with a chance of
  // about 2 in 2 to the power 200. The picks are dereferenced unchecked, which needs the list to
  // hold a qualifying skin of both kinds.
  for (int i = 0; i < 200; ++i) {
    video.insert(skins.GetRandVideoRewardSkin()->SkinId);
    chest.insert(skins.GetRandChestRewardSkin()->SkinId);
  }
  // Skin 2 has both flags but is already unlocked, so it must turn up in neither set.
  EXPECT_EQ(video, (std::set<int>{1, 3}));
  EXPECT_EQ(chest, (std::set<int>{4, 5}));
}

TEST_F(SkinManagerTest, UnlockSkinChangesNothing) {
  skins.SkinList = {Rec(1, true, false, false)};
  skins.UnlockSkin(1);
  EXPECT_TRUE(skins.UnlockedSkin.Value().empty());
  EXPECT_FALSE(skins.SkinList[0].IsUnlock);
  // Skin 1 is still locked, so it is still on offer.
  EXPECT_TRUE(skins.HasVideoRewardSkin());
}

TEST_F(SkinManagerTest, InitLoadsTheCurrentSkinButNotTheUnlockedList) {
  // Both keys are written before the manager is created, so a value that stays unset afterwards
  // was not read, rather than not there.
  engine::Prefs::Store().SetInt("CurrentSkinId", 5);
  engine::Prefs::Store().SetString("UnlockedSkin", "1|2");
  SkinManager& fresh = Singleton<SkinManager>::Create();
  // Creating the manager does not read the store; the saved id only arrives with Init.
  EXPECT_EQ(fresh.CurrentSkinId.Value(), 0);
  fresh.Init();
  EXPECT_EQ(fresh.CurrentSkinId.Value(), 5);
  EXPECT_TRUE(fresh.UnlockedSkin.Value().empty());
  // No list is set in this test, so Init must also have filled SkinList for id 5 to be found.
  EXPECT_EQ(fresh.CurrentSkin().SkinId, 5);
}

TEST_F(SkinManagerTest, CurrentSkinFallsBackToTheFirstThenTheDefault) {
  // The list is still empty here, so there is no first record to fall back to.
  EXPECT_EQ(skins.CurrentSkin().SkinSprite, SkinInfo::Default().SkinSprite);
  skins.SkinList = {Rec(3, false, false, false), Rec(0, false, false, false)};
  // No record has id 9, so the first one, id 3, is used. Id 0 below is in second place, which
  // shows that a match wins over the order.
  skins.CurrentSkinId.SetValue(9);
  EXPECT_EQ(skins.CurrentSkin().SkinId, 3);
  skins.CurrentSkinId.SetValue(0);
  EXPECT_EQ(skins.CurrentSkin().SkinId, 0);
}

// The shipped catalogue: enough skins of both kinds, every path resolving to a file.
TEST_F(SkinManagerTest, ShippedCatalogueIsCompleteAndResolves) {
  // Must exist before the load, since it only collects lines written during its lifetime.
  testing_support::LogCapture log;
  ASSERT_TRUE(skins.LoadCatalogue());
  EXPECT_TRUE(log.At(engine::LogLevel::Error).empty());
  EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty());
  ASSERT_GE(skins.SkinList.size(), 6u);
  EXPECT_TRUE(skins.HasVideoRewardSkin());
  EXPECT_TRUE(skins.HasChestRewardSkin());
  // CurrentSkinId is 0 until a saved value is loaded, so the catalogue needs a skin with that id.
  ASSERT_TRUE(skins.GetSkinInfo(0));
  for (const SkinInfo& s : skins.SkinList) {
    SCOPED_TRACE(s.SkinId);
    // The fixed part takes 22 characters, leaving room for nine digits and the terminator. Id 3
    // gives Skin03, and ids from 100 up simply grow longer.
    char picture[32];
    std::snprintf(picture, sizeof picture, "Skin/PeopleSkinUI/Skin%02d", s.SkinId);
    EXPECT_TRUE(engine::Resources::Exists(picture, ".png"));
    EXPECT_TRUE(engine::Resources::Exists(s.SkinSprite, ".png"));
    EXPECT_TRUE(engine::Resources::Exists(s.HolePart2Mat, ".json"));
    EXPECT_TRUE(engine::Resources::Exists(s.HolePart4Mat, ".json"));
    EXPECT_TRUE(SkinInfo::ParseHtmlColor(s.SuccFxColor));
  }
}

TEST_F(SkinManagerTest, MissingCatalogueFallsBackToTheDefaultSkin) {
  testing_support::LogCapture log;
  // This skin is a video reward, so the last check also shows that the failed load replaced the
  // list instead of adding to it.
  skins.SkinList = {Rec(4, true, false, false)};
  EXPECT_FALSE(skins.LoadCatalogue("no_such_catalogue"));
  ASSERT_EQ(skins.SkinList.size(), 1u);
  EXPECT_EQ(skins.SkinList[0].SkinSprite, SkinInfo::Default().SkinSprite);
  EXPECT_TRUE(log.Contains("no_such_catalogue.json: skin catalogue not found"));
  EXPECT_FALSE(skins.HasVideoRewardSkin());
}

TEST(SkinCatalogueParseTest, FaultsAreNamedAndSkipped) {
  engine::World world;
  const std::string good =
      R"({"SkinId": 1, "SkinSprite": "Skin/a", "HolePart2Mat": "Skin/b", "HolePart4Mat": "Skin/c"})";
  // Puts the valid record first and the one under test second. The index in the messages counts
  // from zero, so the faulty record is reported as skin 1.
  auto with = [&](const std::string& rec) { return R"({"skins": [)" + good + "," + rec + "]}"; };
  struct Case {
    std::string json;
    size_t skins;
    std::string error;
  };
  // The expected count tells how far a fault reaches: 0 when the whole document is unusable, 1
  // when only the second record is dropped, 2 when the record is kept and just its unknown key is
  // ignored.
  const std::vector<Case> cases = {
      {"{not json", 0, "cat.json: not valid JSON"},
      {"[]", 0, "cat.json: expected an object with a \"skins\" list"},
      {R"({"skins": 3})", 0, "cat.json: expected an object with a \"skins\" list"},
      {R"({"skins": []})", 0, "cat.json: no usable skin"},
      {with("7"), 1, "cat.json: skin 1: not an object; skin skipped"},
      {with(R"({"SkinId": "2", "SkinSprite": "a", "HolePart2Mat": "b", "HolePart4Mat": "c"})"), 1,
       "cat.json: skin 1: \"SkinId\" is not a whole number; skin skipped"},
      {with(R"({"SkinId": -3, "SkinSprite": "a", "HolePart2Mat": "b", "HolePart4Mat": "c"})"), 1,
       "cat.json: skin 1: \"SkinId\" is out of range: -3; skin skipped"},
      {with(R"({"SkinId": 2.5, "SkinSprite": "a", "HolePart2Mat": "b", "HolePart4Mat": "c"})"), 1,
       "cat.json: skin 1: \"SkinId\" is not a whole number; skin skipped"},
      {with(R"({"SkinId": 2, "SkinSprite": "../x", "HolePart2Mat": "b", "HolePart4Mat": "c"})"), 1,
       "cat.json: skin 1: \"SkinSprite\" is not a path inside the assets: \"../x\"; skin skipped"},
      {with(
           R"({"SkinId": 2, "SkinSprite": "a", "HolePart2Mat": "/etc/passwd", "HolePart4Mat": "c"})"),
       1,
       "cat.json: skin 1: \"HolePart2Mat\" is not a path inside the assets: \"/etc/passwd\"; skin "
       "skipped"},
      {with(R"({"SkinId": 2, "SkinSprite": "a", "HolePart2Mat": "b"})"), 1,
       "cat.json: skin 1: missing \"HolePart4Mat\"; skin skipped"},
      {with(R"({"SkinId": 2, "SkinSprite": "a", "HolePart2Mat": "b", "HolePart4Mat": 4})"), 1,
       "cat.json: skin 1: \"HolePart4Mat\" is not a text; skin skipped"},
      {with(
           R"({"SkinId": 2, "SkinSprite": "a", "HolePart2Mat": "b", "HolePart4Mat": "c", "IsChest": "yes"})"),
       1, "cat.json: skin 1: \"IsChest\" is not true or false; skin skipped"},
      {with(good), 1, "cat.json: skin 1: duplicate \"SkinId\" 1; skin skipped"},
      {with(
           R"({"SkinId": 2, "SkinSprite": "a", "HolePart2Mat": "b", "HolePart4Mat": "c", "Colour": 1})"),
       2, "cat.json: skin 1: unknown key \"Colour\" ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Created anew for each row, so a message from an earlier row cannot satisfy this one.
    testing_support::LogCapture log;
    const std::vector<SkinInfo> got = ParseSkinCatalogue(c.json, "cat.json");
    EXPECT_EQ(got.size(), c.skins);
    // On failure this prints the first line logged, guarding against an empty log.
    EXPECT_TRUE(log.Contains(c.error)) << (log.lines().empty() ? "" : log.lines().front());
  }
}

TEST(SkinCatalogueParseTest, ReadsEveryField) {
  engine::World world;
  const auto got = ParseSkinCatalogue(
      R"({"skins": [{"SkinId": 12, "SkinSprite": "Skin/s", "HolePart2Mat": "Skin/m2",
          "HolePart4Mat": "Skin/m4", "SuccFxColor": "teal", "IsChest": true,
          "CanVideoGot": true, "Price": 300, "IsUnlock": true}]})",
      "cat.json");
  // Fatal, because the reference below needs an element to bind to.
  ASSERT_EQ(got.size(), 1u);
  const SkinInfo& s = got[0];
  EXPECT_EQ(s.SkinId, 12);
  EXPECT_EQ(s.SkinSprite, "Skin/s");
  EXPECT_EQ(s.HolePart2Mat, "Skin/m2");
  EXPECT_EQ(s.HolePart4Mat, "Skin/m4");
  EXPECT_EQ(s.SuccFxColor, "teal");
  EXPECT_TRUE(s.IsChest && s.CanVideoGot && s.IsUnlock);
  EXPECT_EQ(s.Price, 300);
}

}  // namespace
