#pragma once
// Checks of command-line values: whole numbers in a range, non-empty paths, and error lines that
// stay one line whatever the value holds.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <CLI/CLI.hpp>

namespace app {

class OptionChecks {
 public:
  // A decimal whole number from min to max, with nothing before or after it.
  static CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max, const std::string& what);
  // A decimal number, finite, from min (exclusive when !inclusive) to max.
  static CLI::Validator Number(double min, bool inclusive, double max, const std::string& what);
  // A path that is not empty (an empty one would quietly mean "the default").
  static CLI::Validator NonEmptyPath();
  // "WxH" with both sides whole numbers from 64 to 8192.
  static std::optional<std::pair<int, int>> ScreenSize(const std::string& text);
  // What --shot may picture: start, goal, fail, or a panel field of the registry.
  static bool ShotName(const std::string& text);
  // text on one line: control characters written as \xNN, cut to a readable length.
  static std::string OneLine(const std::string& text);
};

}  // namespace app
