// A rewarded request through the gateway in the whole app, under each ad policy of the engine:
// paid exactly once under fill, after the video's length and in a later frame; never otherwise.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/device/Device.h"
#include "engine/services/AdService.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/support/GameHarness.h"

using game::PopUpsHandler;
using game::RewardReceivedHandler;
using testing_support::GameHarness;

namespace {

// One row per policy. The pop-up and request columns are checked straight after the request, while
// pays and stillPending are checked once the video's time has run out.
struct PolicyCase {
  const char* policy;
  bool pays;
  bool noInternetPopUp;
  bool noRewardPopUp;
  int rewardedRequests;  // reaching the ad service
  bool stillPending;     // the action waits for a reward that never came
};

class RewardedEndToEnd : public ::testing::TestWithParam<PolicyCase> {
 protected:
  void SetUp() override {
    // Only the policy decides: the test machine's own network must not.
    engine::DeviceOverrides o;
    // The "offline" row still expects the no-internet pop-up with this network reported, so that
    // result has to come from the policy.
    o.reachability = engine::Reachability::ViaLocalAreaNetwork;
    engine::Device::SetOverrides(o);
  }
  // The overrides are set through static calls, not held by the fixture, so they would carry over
  // into later tests if not reset.
  void TearDown() override { engine::Device::ResetOverrides(); }

  static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); }
};

TEST_P(RewardedEndToEnd, GrantsOnceOnlyWhenTheVideoWasEarned) {
  const PolicyCase& c = GetParam();
  GameHarness h;
  // Steps one frame at a time, for at most 600 frames, until both singletons exist and Gameplay is
  // active. The cap turns a failed start into a failed assertion instead of an endless loop.
  for (int i = 0; i < 600 && !(RewardReceivedHandler::Instance && PopUpsHandler::Instance &&
                               h.engine().activeScene().name() == "Gameplay");
       ++i)
    h.StepFrames(1);
  RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get();
  PopUpsHandler* popups = PopUpsHandler::Instance.get();
  ASSERT_NE(gateway, nullptr);
  ASSERT_NE(popups, nullptr);
  ASSERT_TRUE(engine::AdService::SetPolicy(c.policy));
  // The app has been running by now and may have asked for ads itself, so only the difference from
  // this count is compared.
  const int requestsBefore = engine::AdService::rewardedRequests();

  int paid = 0;
  // -1 stands for "never paid"; both values are read only in the paying case.
  std::int64_t paidFrame = -1;
  double paidAt = -1;
  const std::int64_t askedFrame = h.engine().frameCount();
  const double askedAt = h.engine().realtimeSinceStartup();
  gateway->ShowRewardAd([&] {
    ++paid;
    paidFrame = h.engine().frameCount();
    paidAt = h.engine().realtimeSinceStartup();
  });
  // No frame has run since the request, so a payment made inside the call itself would show up
  // here.
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Shown(popups->_noInternetPopUp), c.noInternetPopUp);
  EXPECT_EQ(Shown(popups->_noRewardAvailablePopUp), c.noRewardPopUp);
  EXPECT_EQ(engine::AdService::rewardedRequests() - requestsBefore, c.rewardedRequests);

  const double length = engine::AdService::Settings().rewardedSeconds;
  // The three extra seconds leave time for a late or repeated payment to be caught.
  h.StepSeconds(length + 3);
  EXPECT_EQ(paid, c.pays ? 1 : 0);
  if (c.pays) {
    EXPECT_GT(paidFrame, askedFrame);
    // The tolerance absorbs rounding in the summed frame times: for a length of 30, a payment at
    // 29.9999995 still passes.
    EXPECT_GE(paidAt - askedAt, length - 1e-6);
    EXPECT_TRUE(h.log().Contains("Reward has beed given to user -------------"));
  }
  EXPECT_FALSE(engine::AdService::IsShowing());  // nobody is left watching
  // An action stays held when the request reached the service but earned nothing. Offline it was
  // never stored, so that row expects false.
  EXPECT_EQ(static_cast<bool>(RewardReceivedHandler::OnProcessSuccessful), c.stillPending);
}

// The policy string is also the test's name suffix, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Ads, RewardedEndToEnd,
                         ::testing::Values(PolicyCase{"fill", true, false, false, 1, false},
                                           PolicyCase{"nofill", false, false, true, 1, true},
                                           PolicyCase{"fail", false, false, false, 1, true},
                                           PolicyCase{"early", false, false, false, 1, true},
                                           PolicyCase{"offline", false, true, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.policy); });

// The counters are static, so they are first set to values other than zero; otherwise the zeros
// could be mere leftovers.
TEST(NewLaunch, StartsBothInterstitialCountersAtZero) {
  game::GenericVariables::showAdOnLevelPassedCounter = 2;
  game::GenericVariables::showAdOnLevelFailCounter = 3;
  testing_support::HarnessOptions o;
  // Without a start, the reset has to happen while the harness is being constructed.
  o.start = false;
  GameHarness h(o);
  EXPECT_EQ(game::GenericVariables::showAdOnLevelPassedCounter, 0);
  EXPECT_EQ(game::GenericVariables::showAdOnLevelFailCounter, 0);
}

}  // namespace
