/*
 * Makes CLI11 validators that return an empty string to accept a value and a message to refuse it,
 * the number checks quoting the refused value shortened and with its control characters escaped.
 */
#include "app/OptionChecks.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace app {

namespace {
constexpr std::size_t kMaxShownValue = 60;

// The cut comes before the escaping, so it counts raw bytes: 60 are quoted whole, 61 lose the last
// and gain dots.
std::string Shown(const std::string& v) { return "'" + OptionChecks::OneLine(v.substr(0, kMaxShownValue)) + (v.size() > kMaxShownValue ? "...'" : "'"); }
}  // namespace

std::string OptionChecks::OneLine(const std::string& text) {
  std::string out;
  engine::Log::AppendPrintable(out, text);
  return out;
}

CLI::Validator OptionChecks::WholeNumber(std::uint64_t min, std::uint64_t max, const std::string& what) {
  return CLI::Validator(
      [=](std::string& v) -> std::string {
        std::uint64_t n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // For "12x" from_chars stops at the x, so end falls short; "-1" and a number over 64 bits
        // fail through ec.
        if (!v.empty() && ec == std::errc() && end == v.data() + v.size() && n >= min && n <= max) return {};
        return "expected " + what + ", found " + Shown(v);
      },
      what);
}

CLI::Validator OptionChecks::Number(double min, bool inclusive, double max, const std::string& what) {
  return CLI::Validator(
      [=](std::string& v) -> std::string {
        double d = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
        // from_chars also reads "inf" and "nan", hence isfinite.
        if (!v.empty() && ec == std::errc() && end == v.data() + v.size() && std::isfinite(d) &&
            (inclusive ? d >= min : d > min) && d <= max)
          return {};
        return "expected " + what + ", found " + Shown(v);
      },
      what);
}

CLI::Validator OptionChecks::NonEmptyPath() {
  return CLI::Validator([](std::string& v) -> std::string { return v.empty() ? "expected a path, found an empty one" : ""; },
                        "PATH");
}

}  // namespace app
