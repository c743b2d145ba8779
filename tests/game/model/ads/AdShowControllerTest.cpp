// The interstitial counter rules: which calls of a launch ask the ad layer for an interstitial.
#include <string>
#include <vector>

#include "game/ads/AdShowController.h"
#include "game/player/GenericVariables.h"
#include "tests/game/model/ads/AdFixture.h"

using game::AdShowController;
using game::GenericVariables;

namespace {

// Calls the methods of an AdShowController one at a time and watches the ad service's request
// count to see which calls led to a request. The component is created anew for each test, while
// the counters behind its rules are static members of GenericVariables. Asks is the shared probe:
// it returns one flag per call, which the tests compare with a written-out pattern. The log lines
// tell the controller's own decision apart from what the ad layer did with it.
class Interstitials : public ads_test::AdFixture {
 protected:
  Interstitials() { rules = engine::GameObject::Create("AdShowController")->AddComponent<AdShowController>(); }
  // For each call: did it ask the ad layer for an interstitial?
  std::vector<bool> Asks(void (AdShowController::*op)(), int calls) {
    std::vector<bool> out;
    for (int i = 0; i < calls; ++i) {
      int before = engine::AdService::interstitialRequests();
      (rules->*op)();
      // Read before the engine steps, so a request counts only if it was made during the call
      // itself. The step then puts the next call in a later frame.
      out.push_back(engine::AdService::interstitialRequests() > before);
      engine.Step(kDt);
    }
    return out;
  }
  AdShowController* rules = nullptr;
};

// `asks` gives both the number of calls to make and the expected answer to each. `calling` and
// `showing` are the log lines to count, or both null for a method whose lines are not checked.
struct CounterCase {
  const char* name;
  void (AdShowController::*op)();
  std::vector<bool> asks;
  const char* calling;
  const char* showing;
};

class CounterRule : public Interstitials, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterRule, AsksOnTheListedCallsOfALaunch) {
  const CounterCase& c = GetParam();
  EXPECT_EQ(Asks(c.op, static_cast<int>(c.asks.size())), c.asks);
  // Leaves before the null texts reach log.Count.
  if (!c.calling) return;
  int expectedShowing = 0;
  // Each true adds 1: {true, false, false, true, false} expects 2 "Showing" lines against 5
  // "Calling" lines, since the latter is written on every call.
  for (bool a : c.asks) expectedShowing += a;
  EXPECT_EQ(log.Count(c.calling), c.asks.size());
  EXPECT_EQ(log.Count(c.showing), static_cast<std::size_t>(expectedShowing));
}

// Passes ask on the first call and then on every third (1, 4), failures on every second (2, 4, 6).
const CounterCase kCounters[] = {
    {"FivePasses", &AdShowController::ShowAdOnLevelPassed, {true, false, false, true, false},
     "AdShowController() On Level Passed Ad Calling", "AdShowController() On Level Passed Ad Showing"},
    {"SixFailures", &AdShowController::ShowAdOnLevelFail, {false, true, false, true, false, true},
     "AdShowController() On Level Failed Ad Calling", "AdShowController() On Level Failed Ad Showing"},
    {"UnconditionalAsk", &AdShowController::ShowInterstitialAd, {true, true, true}, nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Ads, CounterRule, ::testing::ValuesIn(kCounters),
                         [](const auto& info) { return std::string(info.param.name); });

// The two passes give three lines, as only the first asks, and the two failures give three, as
// only the second does. The passes do not move the failure counter, or the first failure could
// ask.
TEST_F(Interstitials, LinesComeInRuleOrder) {
  rules->ShowAdOnLevelPassed();
  rules->ShowAdOnLevelPassed();
  rules->ShowAdOnLevelFail();
  rules->ShowAdOnLevelFail();
  std::vector<std::string> ours;
  for (const std::string& t : log.texts())
    if (t.rfind("AdShowController()", 0) == 0) ours.push_back(t);
  EXPECT_EQ(ours, (std::vector<std::string>{"AdShowController() On Level Passed Ad Calling",
                                             "AdShowController() On Level Passed Ad Showing",
                                             "AdShowController() On Level Passed Ad Calling",
                                             "AdShowController() On Level Failed Ad Calling",
                                             "AdShowController() On Level Failed Ad Calling",
                                             "AdShowController() On Level Failed Ad Showing"}));
}

TEST_F(Interstitials, CountersGrowWhetherOrNotAnAdCouldBeShown) {
  // Nothing fills, yet the counters move on, so the rhythm of asks stays the same.
  engine::AdService::SetPolicy(engine::AdPolicy::NoFill);
  EXPECT_EQ(Asks(&AdShowController::ShowAdOnLevelPassed, 4), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(GenericVariables::showAdOnLevelPassedCounter, 4);
  EXPECT_EQ(engine::AdService::impressions(engine::AdFormat::Interstitial), 0);
}

// Without the reset the next pass would be the third and not ask, and the next failure would be
// the second and ask. The expected answers are the opposite, so each counter is shown to restart.
TEST_F(Interstitials, ARelaunchResetsBothCounters) {
  Asks(&AdShowController::ShowAdOnLevelPassed, 2);
  Asks(&AdShowController::ShowAdOnLevelFail, 1);
  GenericVariables::ResetRunWideValues();  // what a new launch does
  EXPECT_EQ(Asks(&AdShowController::ShowAdOnLevelPassed, 1), std::vector<bool>{true});
  EXPECT_EQ(Asks(&AdShowController::ShowAdOnLevelFail, 2), (std::vector<bool>{false, true}));
}

// The switch acts below the controller: its "Showing" line is still written and the counter goes
// to 1, but no request reaches the ad service. That line therefore tells what the rule decided,
// not that an ad was asked for.
TEST_F(Interstitials, TheInterstitialSwitchOfTheAdLayerStopsTheAskButNotTheCounter) {
  game::AdConstants::showInterstitialAd = false;
  EXPECT_EQ(Asks(&AdShowController::ShowAdOnLevelPassed, 1), std::vector<bool>{false});
  EXPECT_EQ(log.Count("AdShowController() On Level Passed Ad Showing"), 1u);
  EXPECT_EQ(GenericVariables::showAdOnLevelPassedCounter, 1);
}

TEST_F(Interstitials, TheFirstInstanceStaysTheInstance) {
  auto* second = engine::GameObject::Create("Other")->AddComponent<AdShowController>();
  // `rules` was created in the fixture's constructor, so it is the first; adding a second
  // component must not take over Instance.
  EXPECT_EQ(AdShowController::Instance.get(), rules);
  EXPECT_NE(second, rules);
}

}  // namespace
