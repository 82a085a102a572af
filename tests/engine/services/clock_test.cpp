/*
 * Checks a calendar time value and the clock that hands it out. The first two tests treat
 * LocalTime as a plain value, taken from text to fields, to a count of milliseconds from
 * 1970-01-01T00:00:00, and back to text. The last one reads Clock while a World is stepped,
 * because an injected start is held per world and moves on with that world's steps.
 */
#include "engine/platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/world.h"

using namespace engine;

namespace {

TEST(LocalTime, ParsesTheTextForm) {
  struct Case {
    const char* text;
    std::optional<LocalTime> want;
  } cases[] = {
      {"2026-01-01T10:00:00.123", LocalTime{2026, 1, 1, 10, 0, 0, 123}},
      {"2026-01-01T10:00:00", LocalTime{2026, 1, 1, 10, 0, 0, 0}},
      {"2024-02-29T23:59:59.999", LocalTime{2024, 2, 29, 23, 59, 59, 999}},
      {"2000-02-29T00:00:00", LocalTime{2000, 2, 29, 0, 0, 0, 0}},
      {"2023-02-29T00:00:00", std::nullopt},
      {"1900-02-29T00:00:00", std::nullopt},
      {"2026-13-01T10:00:00", std::nullopt},
      {"2026-04-31T10:00:00", std::nullopt},
      {"2026-01-00T10:00:00", std::nullopt},
      {"2026-01-01T24:00:00", std::nullopt},
      {"2026-01-01T10:60:00", std::nullopt},
      {"2026-01-01T10:00:60", std::nullopt},
      {"2026-01-01 10:00:00", std::nullopt},
      {"2026-01-01T10:00:00.12", std::nullopt},
      {"2026-01-01T10:00:00.1234", std::nullopt},
      {"2026-01-01T10:00:00.", std::nullopt},
      {"2026-1-01T10:00:00", std::nullopt},
      {"2026-01-01T10:00:00Z", std::nullopt},
      {"+026-01-01T10:00:00", std::nullopt},
      {"", std::nullopt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LocalTime::Parse(c.text), c.want);
    // The round trip compares values, not texts: a time given without a fraction prints with
    // ".000" and must still parse to the same fields.
    if (c.want) {
      EXPECT_EQ(LocalTime::Parse(c.want->ToString()), c.want);
    }
  }
  EXPECT_EQ((LocalTime{2026, 1, 1, 10, 0, 0, 123}.ToString()), "2026-01-01T10:00:00.123");
}

TEST(LocalTime, MillisecondArithmeticCrossesDaysMonthsAndYears) {
  struct Case {
    const char* start;
    int64_t addMs;
    const char* want;
  } cases[] = {
      {"1970-01-01T00:00:00.000", 0, "1970-01-01T00:00:00.000"},
      {"2026-01-01T10:00:00.123", 877, "2026-01-01T10:00:01.000"},
      {"2025-12-31T23:59:59.999", 1, "2026-01-01T00:00:00.000"},
      {"2024-02-28T12:00:00.000", 86400000, "2024-02-29T12:00:00.000"},
      {"2023-02-28T12:00:00.000", 86400000, "2023-03-01T12:00:00.000"},
      {"1970-01-01T00:00:00.000", -1, "1969-12-31T23:59:59.999"},
      {"2026-01-01T10:00:00.123", 365LL * 86400000, "2027-01-01T10:00:00.123"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.start);
    auto t = LocalTime::Parse(c.start);
    ASSERT_TRUE(t);
    // Counts before 1970 are negative and must round down to the earlier day, so -1 gives
    // 23:59:59.999 on 1969-12-31.
    EXPECT_EQ(LocalTime::FromMilliseconds(t->ToMilliseconds() + c.addMs).ToString(), c.want);
  }
  EXPECT_EQ(LocalTime::Parse("1970-01-02T00:00:00")->ToMilliseconds(), 86400000);
}

TEST(Clock, InjectedStartAdvancesWithRealTimeNotGameTime) {
  World w;
  Clock::SetStart(*LocalTime::Parse("2026-01-01T10:00:00.123"));
  EXPECT_EQ(Clock::Now().ToString(), "2026-01-01T10:00:00.123");
  w.time().timeScale = 0;  // a paused game still sees the wall clock move
  // Thirty steps of 1/60 s make 500 ms, so 123 becomes 623 although timeScale is 0.
  for (int i = 0; i < 30; ++i) w.Step(1.0f / 60);
  EXPECT_EQ(Clock::Now().ToString(), "2026-01-01T10:00:00.623");
  w.Run(60.0f);
  EXPECT_EQ(Clock::Now().ToString(), "2026-01-01T10:01:00.623");
  {
    World other;  // the start belongs to the world that set it
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    EXPECT_EQ(Clock::Now().year, tm.tm_year + 1900);
  }
  Clock::ClearStart();
  LocalTime now = Clock::Now();
  // Sixteen characters reach to the minute, so the seconds that passed cannot matter. Nineteen,
  // below, drop the fraction and leave the short text form.
  EXPECT_NE(now.ToString().substr(0, 16), "2026-01-01T10:01");
  EXPECT_TRUE(LocalTime::Parse(now.ToString().substr(0, 19)));
}

}  // namespace
