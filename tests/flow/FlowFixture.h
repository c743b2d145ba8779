#pragma once
// Helpers for flow tests: a harness on the project's content (or a copy with custom levels),
// stepping until the gameplay scene is up, and log lines with the game time they appeared at.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/level/GameplayManager.h"
#include "tests/support/GameHarness.h"

namespace flow {

struct TimedLine {
  std::string text;
  double time;  // game time when the frame that wrote it ended
};

class Flow : public ::testing::Test {
 protected:
  void Start(testing_support::HarnessOptions o = {}) { h.emplace(o); }
  testing_support::GameHarness& H() { return *h; }
  game::GameplayManager* GM() { return game::GameplayManager::Instance.get(); }

  // Steps frames until the gameplay scene has been built; returns false if it never is.
  bool UntilGameplay(double maxSeconds = 5) {
    int frames = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < frames; ++i) {
      if (GM() && H().engine().activeScene().name() == "Gameplay") return true;
      Step();
    }
    return GM() != nullptr;
  }
  void Step() {
    std::size_t before = H().log().lines().size();
    H().StepFrames(1);
    const auto& lines = H().log().lines();
    for (std::size_t i = before; i < lines.size(); ++i) timed.push_back({lines[i].text, H().engine().time()});
  }
  void StepSeconds(double s) {
    int frames = static_cast<int>(s * 60 + 0.5);
    for (int i = 0; i < frames; ++i) Step();
  }
  std::optional<double> TimeOf(const std::string& text) const {
    for (const auto& l : timed)
      if (l.text == text) return l.time;
    return std::nullopt;
  }

  std::optional<testing_support::GameHarness> h;
  std::vector<TimedLine> timed;
};

// A copy of the project's content whose levels are replaced by the given templates (file name ->
// JSON text), with a zone table to match.
std::string ContentWithLevels(const testing_support::TempDir& dir,
                              const std::vector<std::pair<std::string, std::string>>& levels,
                              const std::string& zones);

}  // namespace flow
