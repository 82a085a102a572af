// The browser build's analytics events, kept in local storage across reloads.
#include "analytics/sdk/event_keeper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "analytics/sdk/game_analytics.h"
#include "tests/support/log_capture.h"

namespace {

// Items the test can look into after handing them over, and make refuse writes.
struct SharedItems : engine::MemoryItemStorage {
  bool* refuse;
  std::string* copy;
  SharedItems(bool* r, std::string* c) : refuse(r), copy(c) {}
  bool Set(std::string_view name, std::string_view value) override {
    // A refused write leaves the copy alone, so the test's string shows the last text that was
    // accepted.
    if (*refuse) return false;
    *copy = std::string(value);
    return MemoryItemStorage::Set(name, value);
  }
};

// A newline at the very end adds no empty entry: for "a\n" the start moves to 2, the size of the
// text, and the loop stops.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (size_t s = 0, e; s < text.size(); s = e + 1) {
    e = text.find('\n', s);
    out.push_back(text.substr(s, e - s));
  }
  return out;
}

TEST(EventKeeper, KeepsTheNewestEventsAsAsciiLinesAfterEarlierOnes) {
  engine::World world;
  sdk::GameAnalytics& ga = sdk::GameAnalytics::Get();
  ga.Initialize();
  ga.AddDesignEvent("before:keeping");  // sent before Keep: not the keeper's
  bool refuse = false;
  std::string stored;
  auto items = std::make_unique<SharedItems>(&refuse, &stored);
  // Plays the part of an earlier session. It goes through Set, so the test's copy starts with this
  // one line.
  items->Set("windlass/analytics", "{\"seq\":1,\"old\":true}\n");
  sdk::EventKeeper::Get().Keep(std::move(items), "windlass/analytics", 3);

  world.Step(1.0f / 60);  // no events: nothing rewritten
  EXPECT_EQ(Lines(stored).size(), 1u);
  ga.AddDesignEvent("a");
  ga.AddDesignEvent("Zoë");
  world.Step(1.0f / 60);
  ga.AddProgressionEvent(sdk::ProgressionStatus::Complete, "level", "1");
  world.Step(1.0f / 60);

  const std::vector<std::string> lines = Lines(stored);
  // The limit of three counts the earlier line as well: old, "a", "Zoë" and the progression event
  // make four, so the old one is dropped.
  ASSERT_EQ(lines.size(), 3u);  // the oldest went first
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event_id"], "a");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["event_id"], "Zoë");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["status"], "Complete");
  // "Zoë" was read back whole above, yet no stored byte may be 0x80 or more, so the letter has to
  // be written as a JSON escape.
  for (const std::string& l : lines)
    for (char c : l) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << l;
}

TEST(EventKeeper, RefusedStorageWarnsOnceAndTakesTheLinesWithTheNextEvent) {
  engine::World world;
  sdk::GameAnalytics& ga = sdk::GameAnalytics::Get();
  ga.Initialize();
  bool refuse = true;
  std::string stored;
  sdk::EventKeeper::Get().Keep(std::make_unique<SharedItems>(&refuse, &stored), "events");
  testing_support::LogCapture log;
  for (const char* id : {"one", "two"}) {
    ga.AddDesignEvent(id);
    world.Step(1.0f / 60);
  }
  EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
  // Both refused lines are still held in memory, although two failures gave a single warning.
  EXPECT_EQ(sdk::EventKeeper::Get().lines().size(), 2u);
  refuse = false;
  ga.AddDesignEvent("three");
  world.Step(1.0f / 60);
  // The two held lines and the new one are written together: 2 + 1 = 3.
  EXPECT_EQ(Lines(stored).size(), 3u);
}

}  // namespace
