#pragma once
// Wall-clock dates as the store keeps them: the round-trip text form
// yyyy-MM-ddTHH:mm:ss.fffffffK (K: "Z", an offset such as "+01:00", or nothing).
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class DateTime {
 public:
  // Microseconds since 1970-01-01T00:00:00Z.
  std::int64_t micros = 0;

  static DateTime FromUnixSeconds(double s) { return {static_cast<std::int64_t>(s * 1e6)}; }
  double unixSeconds() const { return static_cast<double>(micros) / 1e6; }

  // Now, from the system clock, unless a test has set the time.
  static DateTime Now();
  static void SetNowForTesting(std::optional<DateTime> now);

  // "2026-12-23T08:35:12.1234560Z"
  std::string ToRoundTrip() const;
  // Reads the round-trip form (and its variants with fewer fraction digits); nothing when the text
  // is not a date. A missing offset is read as UTC.
  static std::optional<DateTime> Parse(const std::string& text);

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace engine
