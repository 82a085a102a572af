/*
 * Converts between calendar dates, text and a millisecond count, and answers what time it is now.
 * A time travels as one 64-bit count of milliseconds: ToMilliseconds builds it from a day number
 * plus the time of day, and FromMilliseconds takes it apart again. Clock::Now uses that round trip
 * when the current world holds a start, adding the world's elapsed time to it; otherwise it reads
 * the system clock. The start lives in a service of the world, so SetStart and ClearStart need a
 * current world, while Now works without one.
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/world.h"

namespace engine {
namespace {

struct ClockService : Service {
  std::optional<LocalTime> start;
};

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Needs m in 1..12, since it indexes the table directly.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // The year is counted from March, so a leap day falls at its end and shifts no later month.
  // 2024-03-01 gives era 5, yoe 24, doy 0, doe 8766, and so day 19783.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, which is
// January 1; the year goes up by one for January and February, giving 1970.
void CivilFromDays(int64_t z, int* y, int* m, int* d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

// Reads exactly `n` digits at text[*pos].
bool Digits(std::string_view text, size_t* pos, int n, int* out) {
  // On failure neither *pos nor *out changes.
  if (*pos + n > text.size()) return false;
  int v = 0;
  for (int i = 0; i < n; ++i) {
    char c = text[*pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *pos += n;
  *out = v;
  return true;
}

bool Lit(std::string_view text, size_t* pos, char c) {
  if (*pos >= text.size() || text[*pos] != c) return false;
  ++*pos;
  return true;
}

}  // namespace

std::optional<LocalTime> LocalTime::Parse(std::string_view text) {
  LocalTime t;
  size_t p = 0;
  if (!Digits(text, &p, 4, &t.year) || !Lit(text, &p, '-') || !Digits(text, &p, 2, &t.month) ||
      !Lit(text, &p, '-') || !Digits(text, &p, 2, &t.day) || !Lit(text, &p, 'T') ||
      !Digits(text, &p, 2, &t.hour) || !Lit(text, &p, ':') || !Digits(text, &p, 2, &t.minute) ||
      !Lit(text, &p, ':') || !Digits(text, &p, 2, &t.second))
    return std::nullopt;
  // A fraction must have exactly three digits: ".5" is rejected, not read as 500.
  if (p < text.size() && (!Lit(text, &p, '.') || !Digits(text, &p, 3, &t.millisecond)))
    return std::nullopt;
  if (p != text.size()) return std::nullopt;
  // The month is tested before DaysInMonth runs; the short circuit keeps its table index in range.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
      t.hour > 23 || t.minute > 59 || t.second > 59)
    return std::nullopt;
  return t;
}

std::string LocalTime::ToString() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", year, month, day, hour,
                minute, second, millisecond);
  return buf;
}

int64_t LocalTime::ToMilliseconds() const {
  int64_t days = DaysFromCivil(year, month, day);
  // days is 64-bit, which keeps the whole product out of int range trouble.
  return ((days * 24 + hour) * 60 + minute) * 60000 + second * 1000 + millisecond;
}

LocalTime LocalTime::FromMilliseconds(int64_t ms) {
  constexpr int64_t kDay = 86400000;
  // Rounds towards the earlier day, so the rest is never negative: -1 ms gives day -1 and rest
  // 86399999, that is 1969-12-31T23:59:59.999.
  int64_t days = ms >= 0 ? ms / kDay : -((-ms + kDay - 1) / kDay);
  int64_t rest = ms - days * kDay;
  LocalTime t;
  CivilFromDays(days, &t.year, &t.month, &t.day);
  t.hour = static_cast<int>(rest / 3600000);
  t.minute = static_cast<int>(rest / 60000 % 60);
  t.second = static_cast<int>(rest / 1000 % 60);
  t.millisecond = static_cast<int>(rest % 1000);
  return t;
}

LocalTime Clock::Now() {
  if (World::HasCurrent()) {
    World& w = World::Current();
    if (auto* svc = w.Find<ClockService>(); svc && svc->start) {
      // The small addend keeps a product that lands a hair under a whole millisecond from being
      // floored to the one before.
      auto elapsed = static_cast<int64_t>(std::floor(w.time().unscaledTime * 1000.0 + 1e-6));
      return LocalTime::FromMilliseconds(svc->start->ToMilliseconds() + elapsed);
    }
  }
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&secs, &tm);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  return {tm.tm_year + 1900,
          tm.tm_mon + 1,
          tm.tm_mday,
          tm.tm_hour,
          tm.tm_min,
          tm.tm_sec,
          static_cast<int>((ms.count() + 1000) % 1000)};
}

// Elapsed time is the world's whole unscaled time, not the time since this call: set at 5 s, the
// clock at once reads start + 5 s.
void Clock::SetStart(LocalTime start) {
  World::Current().Get<ClockService>().start = start;
}

void Clock::ClearStart() {
  if (auto* svc = World::Current().Find<ClockService>()) svc->start.reset();
}

}  // namespace engine
