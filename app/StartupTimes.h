#pragma once
// Where start-up goes, phase by phase: each mark closes the phase since the previous one, from
// the moment the game's App is made to its first frame shown. `--stats` prints them.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/JsonWriter.h"

namespace app {

class StartupTimes {
 public:
  StartupTimes();
  // The time since the previous mark (or the start) is the phase's; a phase marked again adds up.
  void Mark(const std::string& phase);
  double total() const { return totalMs_; }
  // {"phase": ms, ..., "total": ms}, in the order the phases first ended.
  engine::JsonWriter Json() const;

 private:
  std::chrono::steady_clock::time_point last_;
  std::vector<std::pair<std::string, double>> phases_;
  double totalMs_ = 0;
};

}  // namespace app
