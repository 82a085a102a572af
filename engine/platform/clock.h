#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local calendar date and time of day.
struct LocalTime {
  int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  bool operator==(const LocalTime&) const = default;

  // "YYYY-MM-DDTHH:MM:SS" with an optional ".mmm"; none for any other text or an
  // impossible date.
  static std::optional<LocalTime> Parse(std::string_view text);
  // "YYYY-MM-DDTHH:MM:SS.mmm".
  std::string ToString() const;
  // Milliseconds since 1970-01-01T00:00:00 of the same calendar (no time zone).
  int64_t ToMilliseconds() const;
  static LocalTime FromMilliseconds(int64_t ms);
};

// The local wall clock. By default the system's local time; a world given a start reads
// start + its real time, so runs driven by a fixed step see a reproducible clock.
class Clock {
 public:
  static LocalTime Now();
  static void SetStart(LocalTime start);
  static void ClearStart();  // back to the system clock
};

}  // namespace engine
