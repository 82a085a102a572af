/*
 * Checks values that cache a setting in memory and keep it in the preference store under a key.
 * Init loads the key or falls back to the default, writes the clean form back and notifies the
 * handlers. After that a scalar write goes to the store first and to the handlers second. Lists
 * differ: Add, Remove, Clear and Save write the store, while SetValue changes only the cached list
 * and notifies. Most checks therefore compare the cache, the stored form and the handler calls
 * separately.
 */
#include "framework/attr_value.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"

using GGame::BoolAttrValue;
using GGame::IntAttrValue;
using GGame::IntListAttrValue;
using GGame::StringAttrValue;

namespace {

// Each test gets its own world and so a fresh in-memory preference store.
class AttrValueTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the world has to stay above the store
  // reference that is fetched after it.
  engine::World world;
  engine::PrefStore& store = engine::Prefs::Store();
};

// One stored text, the list it loads as, and the text Init leaves in the store.
struct ListCase {
  const char* stored;  // nullptr: key absent, default ""
  std::vector<int> loaded;
  const char* rewritten;
};

// Stored list texts, including junk a damaged or hand-edited save may hold: every piece
// that is not a plain decimal int32 loads as 0, blank pieces vanish, nothing throws.
const ListCase kListCases[] = {
    {nullptr, {}, ""},
    {"", {}, ""},
    {"5", {5}, "5"},
    {"3|x|| 7 |-2", {3, 0, 7, -2}, "3|0|7|-2"},
    {"|||  |\t", {}, ""},
    {"+4|-0|007", {4, 0, 7}, "4|0|7"},
    {"2147483647|-2147483648", {INT_MAX, INT_MIN}, "2147483647|-2147483648"},
    {"2147483648|-2147483649|99999999999999999999", {0, 0, 0}, "0|0|0"},
    {"1 2|+-3|-|+|1.5|0x10|1e3|\xEF\xBC\x91", {0, 0, 0, 0, 0, 0, 0, 0}, "0|0|0|0|0|0|0|0"},
    {"\t8\r\n|9", {8, 9}, "8|9"},
};

// For "3|x|| 7 |-2" the pieces are 3, x, an empty one, 7 with blanks, and -2. The x becomes 0, the
// empty piece is dropped and 7 is trimmed, so the list is 3, 0, 7, -2 and the text becomes
// "3|0|7|-2". Numbers outside int32 load as 0 and are neither wrapped nor clamped.
TEST_F(AttrValueTest, ListInitDecodesAndNormalisesStoredText) {
  for (const auto& c : kListCases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    // The store carries over from case to case, so an absent key has to be deleted explicitly.
    if (c.stored)
      store.SetString("UnlockedSkin", c.stored);
    else
      store.DeleteKey("UnlockedSkin");
    IntListAttrValue list("UnlockedSkin", "");
    int calls = 0;
    // Registered before Init, so the single expected call is the one Init makes, and the handler
    // already sees the loaded list.
    list.AddChangedHandler([&](const std::vector<int>& v) {
      ++calls;
      EXPECT_EQ(v, c.loaded);
    });
    list.Init();
    EXPECT_EQ(list.Value(), c.loaded);
    EXPECT_EQ(store.GetString("UnlockedSkin", "<none>"), c.rewritten);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(AttrValueTest, ScalarInitReadsStoredFormAndWritesItBack) {
  struct BoolCase {
    std::optional<int> stored;
    bool def;
    bool loaded;
    int rewritten;
  };
  // Booleans are stored as integers. Nonzero values such as 5 and -1 load as true and are
  // rewritten as 1, and a stored 0 beats a default of true.
  const BoolCase bools[] = {
      {std::nullopt, true, true, 1}, {std::nullopt, false, false, 0},
      {5, false, true, 1},           {-1, false, true, 1},
      {0, true, false, 0},
  };
  for (const auto& c : bools) {
    if (c.stored)
      store.SetInt("Flag", *c.stored);
    else
      store.DeleteKey("Flag");
    BoolAttrValue flag("Flag", c.def);
    flag.Init();
    EXPECT_EQ(flag.Value(), c.loaded);
    // The fallback of 99 is none of the expected results, so a key that was never written would
    // show up.
    EXPECT_EQ(store.GetInt("Flag", 99), c.rewritten);
  }

  IntAttrValue absent("Count", 7);
  absent.Init();
  EXPECT_EQ(absent.Value(), 7);
  EXPECT_EQ(store.GetInt("Count", 0), 7);

  store.SetInt("Count", -12);
  IntAttrValue present("Count", 7);
  present.Init();
  EXPECT_EQ(present.Value(), -12);

  StringAttrValue name("UserName", "anon");
  name.Init();
  EXPECT_EQ(name.Value(), "anon");
  EXPECT_EQ(store.GetString("UserName", "<none>"), "anon");
  // Strings are kept verbatim: outer blanks stay and the bar does not split them as it does for
  // lists. The second Init on the same object reads the store again.
  store.SetString("UserName", "  Ada | Lovelace ");
  name.Init();
  EXPECT_EQ(name.Value(), "  Ada | Lovelace ");
}

// A key that holds another kind of value counts as absent: the default wins and
// replaces it with the right kind.
TEST_F(AttrValueTest, WrongKindStoredValueFallsBackToDefault) {
  // The text "12" is not converted to a number.
  store.SetString("Coins", "12");
  IntAttrValue coins("Coins", 3);
  coins.Init();
  EXPECT_EQ(coins.Value(), 3);
  EXPECT_EQ(store.GetInt("Coins", 0), 3);

  // A converted 1.0 would load as true, so the false default is what shows that the float was
  // ignored.
  store.SetFloat("SoundEnable", 1.0f);
  BoolAttrValue sound("SoundEnable", false);
  sound.Init();
  EXPECT_FALSE(sound.Value());
  EXPECT_EQ(store.GetInt("SoundEnable", 9), 0);

  store.SetInt("UnlockedSkin", 4);
  IntListAttrValue skins("UnlockedSkin", "1|2");
  skins.Init();
  EXPECT_EQ(skins.Value(), (std::vector<int>{1, 2}));
  EXPECT_EQ(store.GetString("UnlockedSkin"), "1|2");
}

// The default plays no part until Init, and constructing a value neither reads nor creates its
// key.
TEST_F(AttrValueTest, ValuesBeforeInitAreZeroWhateverTheDefault) {
  IntAttrValue i("I", 5);
  BoolAttrValue b("B", true);
  StringAttrValue s("S", "x");
  IntListAttrValue l("L", "1|2");
  EXPECT_EQ(i.Value(), 0);
  EXPECT_FALSE(b.Value());
  EXPECT_EQ(s.Value(), "");
  EXPECT_TRUE(l.Value().empty());
  EXPECT_FALSE(store.HasKey("I") || store.HasKey("B") || store.HasKey("S") || store.HasKey("L"));
  // A list used before Init works on an empty list.
  l.Add(4);
  // The default "1|2" is not merged in; otherwise the text would be "1|2|4".
  EXPECT_EQ(store.GetString("L"), "4");
}

TEST_F(AttrValueTest, WriteStoresBeforeHandlersAndRepeatsForSameValue) {
  IntAttrValue best("BestScore", 0);
  best.Init();
  std::vector<int> seenInStore;
  // The handler reads the store rather than its argument to expose the order. If it ran before the
  // first write, it would record the 0 that Init stored.
  best.AddChangedHandler([&](int) { seenInStore.push_back(store.GetInt("BestScore", -1)); });
  best.SetValue(9);
  best.SetValue(9);
  EXPECT_EQ(seenInStore, (std::vector<int>{9, 9}));

  store.SetInt("BestScore", 100);  // Refresh reports the cache and leaves the store alone
  best.Refresh();
  EXPECT_EQ(seenInStore.back(), 100);
  EXPECT_EQ(best.Value(), 9);
  EXPECT_EQ(store.GetInt("BestScore"), 100);
}

TEST_F(AttrValueTest, HandlersRunInOrderAndRemoveTakesOneRegistration) {
  BoolAttrValue flag("VibratorEnable", true);
  std::vector<std::string> calls;
  auto a = [&](bool v) { calls.push_back(std::string("a") + (v ? "1" : "0")); };
  flag.AddChangedHandler([&](bool v) { calls.push_back(std::string("b") + (v ? "1" : "0")); });
  // Add returns a handle for that one registration, which is how two entries of the same callable
  // stay distinct.
  auto first = flag.AddChangedHandler(a);
  flag.AddChangedHandler(a);
  flag.Init();
  EXPECT_EQ(calls, (std::vector<std::string>{"b1", "a1", "a1"}));

  calls.clear();
  flag.RemoveChangedHandler(first);
  flag.RemoveChangedHandler(first);  // already gone: no effect on the other registration
  flag.SetValue(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"b0", "a0"}));

  int late = 0;
  flag.AddChangedHandler([&](bool) { ++late; });
  // Registering does not call the handler; it first runs at the next notification, here Refresh.
  EXPECT_EQ(late, 0);
  flag.Refresh();
  EXPECT_EQ(late, 1);
}

TEST_F(AttrValueTest, ListOperationsSaveAndNotify) {
  IntListAttrValue list("UnlockedSkin", "1|2");
  list.Init();
  std::vector<std::string> stored;
  // Added after Init, so the record holds only the five operations below: Add, two Removes, Save
  // and Clear.
  list.AddChangedHandler([&](const std::vector<int>&) {
    stored.push_back(store.GetString("UnlockedSkin", "<none>"));
  });
  list.Add(2);
  list.Remove(9);              // absent: list unchanged, still written and notified
  list.Remove(2);              // first match only
  list.Value().push_back(-5);  // direct edit: stored at the next Save
  EXPECT_EQ(store.GetString("UnlockedSkin"), "1|2");
  list.Save();
  list.Clear();
  EXPECT_EQ(stored, (std::vector<std::string>{"1|2|2", "1|2|2", "1|2", "1|2|-5", ""}));
}

TEST_F(AttrValueTest, AssignedListIsLostOnRestartWithoutSave) {
  store.SetString("UnlockedSkin", "1|2");
  IntListAttrValue list("UnlockedSkin", "");
  list.Init();
  int calls = 0;
  list.AddChangedHandler([&](const std::vector<int>&) { ++calls; });
  list.SetValue({7, 8});
  EXPECT_EQ(calls, 1);
  // The handler ran but the old text is still stored, so an assigned list needs a Save to persist.
  EXPECT_EQ(store.GetString("UnlockedSkin"), "1|2");
  // A second object on the same key stands in for the next run of the program.
  IntListAttrValue restarted("UnlockedSkin", "");
  restarted.Init();
  EXPECT_EQ(restarted.Value(), (std::vector<int>{1, 2}));
}

TEST_F(AttrValueTest, DefaultCountsOnlyWhileTheKeyIsAbsent) {
  BoolAttrValue ab("AB_UseALevel", false);
  ab.Default = true;  // an owner may change it before Init
  ab.Init();
  EXPECT_TRUE(ab.Value());
  BoolAttrValue again("AB_UseALevel", false);
  // The first Init wrote true under the key, so the opposite default given here is ignored.
  again.Init();
  EXPECT_TRUE(again.Value());
}

}  // namespace
