#include "engine/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Clock.h"

namespace engine {

namespace {
struct SetClock {
  DateTime start;
  const Clock* clock = nullptr;  // null: the time stands still at start
  double clockAtStart = 0;
};
std::optional<SetClock>& FakeNow() {
  static std::optional<SetClock> now;
  return now;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969, era
  // 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives day 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months counted from March, 0 to 11: doy 306 gives mp 10, which is January 1, and the year
  // moves on by one below.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

unsigned DaysInMonth(std::int64_t y, unsigned m) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}
}  // namespace

DateTime DateTime::Now() {
  if (const auto& set = FakeNow()) {
    if (!set->clock) return set->start;
    double elapsed = set->clock->Now() - set->clockAtStart;
    return {set->start.micros + static_cast<std::int64_t>(elapsed * 1e6)};
  }
  using namespace std::chrono;
  return {duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()};
}

void DateTime::SetNowForTesting(std::optional<DateTime> now) {
  if (now)
    FakeNow() = SetClock{*now, nullptr, 0};
  else
    FakeNow().reset();
}

void DateTime::SetNowFrom(DateTime start, const Clock* clock) {
  // Keeps the clock's present reading, so Now returns start plus what the clock has moved since.
  FakeNow() = SetClock{start, clock, clock ? clock->Now() : 0};
}

std::optional<DateTime> DateTime::ParseIso8601(const std::string& text) {
  if (auto t = Parse(text)) return t;
  int y, mo, d, h, mi, used = 0;
  if (text.size() == 10 && std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &used) == 3 && used == 10)
    return Parse(text + "T00:00:00Z");
  // Hours and minutes only: put the seconds in and read the rest as usual.
  if (text.size() >= 16 && std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%n", &y, &mo, &d, &h, &mi, &used) == 5 &&
      used == 16 && (text.size() == 16 || text[16] != ':'))
    return Parse(text.substr(0, 16) + ":00" + text.substr(16));
  return std::nullopt;
}

namespace {
std::string FormatRoundTrip(std::int64_t micros, const char* zone) {
  std::int64_t secs = micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
  std::int64_t frac = micros - secs * 1000000;
  std::int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  std::int64_t rem = secs - days * 86400;
  std::int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d.%07lld%s", static_cast<long long>(y), m, d,
                static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60),
                static_cast<long long>(frac * 10), zone);
  return buf;
}
}  // namespace

std::string DateTime::ToRoundTrip() const { return FormatRoundTrip(micros, "Z"); }

int DateTime::LocalOffsetSeconds() const {
  std::int64_t secs = micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
  std::time_t t = static_cast<std::time_t>(secs);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

std::string DateTime::ToRoundTripLocal() const {
  int offset = LocalOffsetSeconds();
  int a = offset < 0 ? -offset : offset;
  char zone[16];
  std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', a / 3600, a / 60 % 60);
  return FormatRoundTrip(micros + static_cast<std::int64_t>(offset) * 1000000, zone);
}

std::optional<DateTime> DateTime::Parse(const std::string& s) {
  int y, mo, d, h, mi, se;
  int used = 0;
  // used receives the number of characters read; 19 is the length with all fields at full width,
  // so 2026-1-5T8:30:00 is refused.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &se, &used) != 6 || used != 19)
    return std::nullopt;
  // The month is checked before DaysInMonth uses it as an index.
  if (mo < 1 || mo > 12 || d < 1 || static_cast<unsigned>(d) > DaysInMonth(y, static_cast<unsigned>(mo)) || h > 23 ||
      mi > 59 || se > 59 || h < 0 || mi < 0 || se < 0)
    return std::nullopt;
  std::size_t i = static_cast<std::size_t>(used);
  std::int64_t fracMicros = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    int digits = 0;
    std::int64_t scale = 100000;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // A seventh digit is accepted but dropped: .1234567 gives 123456 micros.
      if (digits < 6) fracMicros += (s[i] - '0') * scale;
      scale /= 10;
      ++digits;
      ++i;
    }
    if (digits == 0 || digits > 7) return std::nullopt;
  }
  std::int64_t offsetSeconds = 0;
  if (i < s.size()) {
    if (s[i] == 'Z' && i + 1 == s.size()) {
      i += 1;
    } else if ((s[i] == '+' || s[i] == '-') && s.size() == i + 6 && s[i + 3] == ':') {
      int oh, om;
      if (std::sscanf(s.c_str() + i + 1, "%2d:%2d", &oh, &om) != 2 || oh > 14 || om > 59) return std::nullopt;
      // The offset is how far local time is ahead of UTC, so it is subtracted below: 10:00+01:00
      // is 09:00 UTC.
      offsetSeconds = (oh * 3600 + om * 60) * (s[i] == '-' ? -1 : 1);
      i = s.size();
    } else {
      return std::nullopt;
    }
  }
  std::int64_t secs = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 +
                      mi * 60 + se - offsetSeconds;
  return DateTime{secs * 1000000 + fracMicros};
}

}  // namespace engine
