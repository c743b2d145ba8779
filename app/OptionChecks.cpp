/*
 * Builds the CLI11 validators and the direct checks for option values. A validator returns an
 * empty string to accept a value and an error text to refuse it.
 */
#include "app/OptionChecks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "game/ui/PopUpsHandler.h"

namespace app {

namespace {
constexpr std::size_t kMaxShownValue = 60;

// The cut comes before the escaping, so 60 counts raw bytes: a value of 61 bytes shows 60 and the
// dots.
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
        // from_chars stops at the first non-digit without an error, so the end test is what
        // refuses "12x". A sign or a leading space fails at once, and a number past 64 bits sets
        // ec.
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
        // from_chars also reads "inf" and "nan" as numbers, hence isfinite.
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

std::optional<std::pair<int, int>> OptionChecks::ScreenSize(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto side = [](const std::string& part) -> std::optional<int> {
    // Four digits at most keeps stoi from overflowing. The text is split at the first x only, so
    // "100x200x300" leaves "200x300" here and fails the digit test.
    if (part.empty() || part.size() > 4 || part.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    int v = std::stoi(part);
    if (v < 64 || v > 8192) return std::nullopt;
    return v;
  };
  auto w = side(text.substr(0, x)), h = side(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return std::make_pair(*w, *h);
}

bool OptionChecks::ShotName(const std::string& text) {
  if (text == "start" || text == "goal" || text == "fail") return true;
  const auto& fields = game::PopUpsHandler::FieldNames();
  return std::find(fields.begin(), fields.end(), text) != fields.end();
}

}  // namespace app
