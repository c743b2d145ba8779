#pragma once
// Wall-clock dates as the store keeps them: the round-trip text form
// yyyy-MM-ddTHH:mm:ss.fffffffK (K: "Z", an offset such as "+01:00", or nothing).
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Clock;

class DateTime {
 public:
  // Microseconds since 1970-01-01T00:00:00Z.
  std::int64_t micros = 0;

  static DateTime FromUnixSeconds(double s) { return {static_cast<std::int64_t>(s * 1e6)}; }
  double unixSeconds() const { return static_cast<double>(micros) / 1e6; }

  // The wall clock the game reads: the system clock, unless a test or `--now` has set it.
  static DateTime Now();
  // A fixed time that stands still (tests), or nothing for the system clock again.
  static void SetNowForTesting(std::optional<DateTime> now);
  // Starts the wall clock at `start` and moves it on with `clock` (not owned; unset it before the
  // clock goes), so a headless run with `--now` reads the same dates every time.
  static void SetNowFrom(DateTime start, const Clock* clock);

  // "2026-12-23T08:35:12.1234560Z"
  std::string ToRoundTrip() const;
  // The same instant as the device's local time with its offset: "2026-12-23T09:35:12.1234560+01:00".
  std::string ToRoundTripLocal() const;
  // The device's offset from UTC at this instant, in seconds (east positive).
  int LocalOffsetSeconds() const;
  // Reads the round-trip form (and its variants with fewer fraction digits); nothing when the text
  // is not a date. A missing offset is read as UTC.
  static std::optional<DateTime> Parse(const std::string& text);
  // Parse, and also a date alone ("2026-12-25", read as its midnight UTC) or a time without
  // seconds ("2026-12-25T08:30Z"), as people type them on a command line.
  static std::optional<DateTime> ParseIso8601(const std::string& text);

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace engine
