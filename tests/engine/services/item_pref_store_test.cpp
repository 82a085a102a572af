// The preference store over named items, as the browser build keeps it in local storage.
#include "engine/prefs/item_pref_store.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

using namespace engine;
using testing_support::LogCapture;

namespace {

// Memory items that can refuse writes (a full browser storage) and be looked into.
class TestItems : public MemoryItemStorage {
 public:
  // While this is true a write reports failure and the item keeps its old text.
  bool refuse = false;
  // Counts write attempts, refused ones included, so a test can tell a skipped write from a failed
  // one.
  int sets = 0;
  bool Set(std::string_view name, std::string_view value) override {
    ++sets;
    return !refuse && MemoryItemStorage::Set(name, value);
  }
  std::string Where() const override { return "test items"; }
  // Direct access to the base class's map: planting or reading an item this way neither counts in
  // `sets` nor obeys `refuse`.
  std::map<std::string, std::string, std::less<>>& items() { return items_; }
};

// A store over `items` that leaves them alive for the next store.
std::unique_ptr<PrefStore> Open(TestItems& items) {
  // The store takes ownership of the storage it is given, so it gets this forwarder instead of the
  // items themselves. The TestItems must outlive each store opened over it.
  struct Borrowed : ItemStorage {
    TestItems* to;
    explicit Borrowed(TestItems* t) : to(t) {}
    std::vector<std::pair<std::string, std::string>> Items(std::string_view p) const override {
      return to->Items(p);
    }
    std::optional<std::string> Get(std::string_view n) const override { return to->Get(n); }
    bool Set(std::string_view n, std::string_view v) override { return to->Set(n, v); }
    void Remove(std::string_view n) override { to->Remove(n); }
    std::string Where() const override { return to->Where(); }
  };
  return OpenItemPrefStore(std::make_unique<Borrowed>(&items), "windlass/prefs/", "test");
}

// What a browser keeps exactly: well-formed UTF-8 without NUL.
bool BrowserSafe(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0) return false;
    // The lead byte gives the length of the sequence. Bytes 0x80 to 0xC1 give 0 and are turned
    // down: they are continuation bytes, or leads that could only begin an overlong form.
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    // Checking the length first keeps s[i + k] inside the string when a sequence is cut off at the
    // end.
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

TEST(ItemPrefStore, ValuesComeBackByteForByteWithTheirKinds) {
  TestItems items;
  // The lengths are passed explicitly because both strings hold a NUL, where construction from a
  // plain literal would stop.
  const std::string oddKey("k\0%\xff", 4);
  const std::string oddValue("a\0b%41\xc3\x28\xed\xa0\x80",
                             11);  // NUL, a fake escape, broken UTF-8
  {
    auto s = Open(items);
    s->SetInt("LevelNum", 2);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    s->SetInt("Min", -2147483647 - 1);
    s->SetFloat("Volume", 0.3f);
    s->SetString("UnlockedSkin", "1|2|3");
    s->SetString("Name", "Zoë ✓");
    s->SetString(oddKey, oddValue);
    s->SetString("Kind", "text");
    s->SetInt("Kind", 4);
    s->SetInt("Gone", 1);
    s->DeleteKey("Gone");
  }
  // The raw items are checked before reopening: the odd key and value must have been escaped into
  // text a browser can keep, not merely read back well.
  for (auto& [name, value] : items.items()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(BrowserSafe(name));
    EXPECT_TRUE(BrowserSafe(value));
  }
  EXPECT_EQ(items.items().at("windlass/prefs/LevelNum"), "i:2");
  EXPECT_EQ(items.items().at("windlass/prefs/UnlockedSkin"), "s:1|2|3");

  auto s = Open(items);
  EXPECT_TRUE(s->synced());
  EXPECT_EQ(s->GetInt("LevelNum"), 2);
  EXPECT_EQ(s->GetInt("Min"), -2147483647 - 1);
  EXPECT_EQ(s->GetFloat("Volume"), 0.3f);  // exactly
  EXPECT_EQ(s->GetString("UnlockedSkin"), "1|2|3");
  EXPECT_EQ(s->GetString("Name"), "Zoë ✓");
  EXPECT_EQ(s->GetString(oddKey), oddValue);
  EXPECT_EQ(s->GetInt("Kind"), 4);
  EXPECT_EQ(s->GetString("Kind", "def"), "def");  // another kind reads the default
  EXPECT_FALSE(s->HasKey("Gone"));
  // Seven keys remain: Kind was written twice but holds one value, and Gone was deleted.
  EXPECT_EQ(s->All().size(), 7u);
}

// Each case plants one unreadable item beside a good one. Opening the store must log a single
// error naming the bad item, move its text unchanged to "windlass/prefs.broken/", and still read
// the good one. That second prefix does not begin with "windlass/prefs/", so later opens no longer
// meet the moved item.
TEST(ItemPrefStore, ItemsThatAreNotOursReadTheDefaultAndAreKeptAside) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"not a number", "i:abc"},   {"too large", "i:99999999999"}, {"empty number", "i:"},
      {"trailing junk", "f:1.5x"}, {"unknown kind", "b:1"},        {"no kind", "7"},
      {"bad escape", "s:%G1"},     {"cut escape", "s:ab%4"},       {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestItems items;
    items.items()["windlass/prefs/LevelNum"] = c.text;
    items.items()["windlass/prefs/SoundEnable"] = "i:1";
    items.items()["other/LevelNum"] = "i:9";  // not under the store's prefix
    LogCapture log;
    auto s = Open(items);
    EXPECT_EQ(s->GetInt("LevelNum", 1), 1);
    EXPECT_FALSE(s->HasKey("LevelNum"));
    EXPECT_EQ(s->GetInt("SoundEnable"), 1);
    ASSERT_EQ(log.At(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.lines().back().find("windlass/prefs/LevelNum"), std::string::npos);
    EXPECT_EQ(items.items().at("windlass/prefs.broken/LevelNum"), c.text);
    // The game's next write goes in cleanly, and a reopen reads it without complaint.
    s->SetInt("LevelNum", 3);
    // The error from the first open is cleared so that only a new complaint would be counted
    // below.
    log.Clear();
    EXPECT_EQ(Open(items)->GetInt("LevelNum"), 3);
    EXPECT_TRUE(log.At(LogLevel::Error).empty());
    EXPECT_EQ(items.items().at("other/LevelNum"), "i:9");
  }
}

TEST(ItemPrefStore, RefusedWriteStaysReadableAndGoesInWithTheNextChange) {
  TestItems items;
  auto s = Open(items);
  s->SetInt("LevelNum", 1);
  items.refuse = true;
  LogCapture log;
  s->SetInt("LevelNum", 2);
  EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);
  EXPECT_EQ(s->GetInt("LevelNum"), 2);
  EXPECT_FALSE(s->synced());
  // The storage still holds the older value while the store already answers with the newer one;
  // synced() is what tells the two states apart.
  EXPECT_EQ(items.items().at("windlass/prefs/LevelNum"), "i:1");
  // Writing the same value again is not skipped while the storage is behind.
  items.refuse = false;
  s->SetInt("LevelNum", 2);
  EXPECT_TRUE(s->synced());
  EXPECT_EQ(Open(items)->GetInt("LevelNum"), 2);
}

TEST(ItemPrefStore, RewritingTheStoredValueLeavesTheStorageAlone) {
  TestItems items;
  auto s = Open(items);
  s->SetInt("LevelNum", 3);
  s->SetString("UnlockedSkin", "1|2");
  const int sets = items.sets;
  s->SetInt("LevelNum", 3);
  s->SetString("UnlockedSkin", "1|2");
  EXPECT_EQ(items.sets, sets);
  // The kind is part of the stored text, so going from an int 3 to a float 3 changes the item and
  // costs exactly one write.
  s->SetFloat("LevelNum", 3.0f);  // same number, other kind: a real change
  EXPECT_EQ(items.sets, sets + 1);
}

TEST(ItemPrefStore, DeleteAllTakesOnlyTheStoresOwnItems) {
  TestItems items;
  items.items()["other/LevelNum"] = "i:9";
  // This text has no kind in front, so opening the store moves it aside. It then lies outside the
  // store's prefix, which is why DeleteAll leaves two items: this one and the foreign one.
  items.items()["windlass/prefs/Broken"] = "junk";
  auto s = Open(items);
  s->SetInt("LevelNum", 5);
  s->SetString("UnlockedSkin", "1");
  s->DeleteAll();
  EXPECT_TRUE(s->All().empty());
  EXPECT_TRUE(Open(items)->All().empty());
  EXPECT_EQ(items.items().size(), 2u);
  EXPECT_EQ(items.items().count("other/LevelNum"), 1u);
  EXPECT_EQ(items.items().count("windlass/prefs.broken/Broken"), 1u);
}

}  // namespace
