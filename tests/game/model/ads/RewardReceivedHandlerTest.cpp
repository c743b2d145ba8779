// The rewarded-video gateway: one pending action, paid once and only when the video was earned.
#include "engine/core/Log.h"
#include "game/ads/RewardReceivedHandler.h"
#include "tests/game/model/ads/AdFixture.h"

using game::RewardReceivedHandler;

namespace {

// Tests here step time in fractions of a second and also call OnRewardComplete by hand, which
// shows what action the gateway holds without playing a video.
class Gateway : public ads_test::AdFixture {
 protected:
  Gateway() { gateway = engine::GameObject::Create("RewardReceivedHandler")->AddComponent<RewardReceivedHandler>(); }
  // n is captured by reference, so the counter must stay alive for as long as the gateway could
  // still run the action.
  std::function<void()> Counting(int& n) {
    return [&n] { ++n; };
  }
  // Each comparison adds 0 or 1. The text must equal the whole line, so a longer line that merely
  // contains it is not counted.
  std::size_t Errors(const char* text) const {
    std::size_t n = 0;
    for (const auto& l : log.lines()) n += l.level == engine::LogLevel::Error && l.text == text;
    return n;
  }
  RewardReceivedHandler* gateway = nullptr;
};

TEST_F(Gateway, AFullVideoPaysOnceAfterItsLengthNeverInsideTheRequest) {
  int paid = 0;
  gateway->ShowRewardAd(Counting(paid));
  EXPECT_EQ(paid, 0);
  const double length = engine::AdService::Settings().rewardedSeconds;
  // The two steps bracket the end of the video: with a length of 30 the checks would fall at 29.9
  // and 30.1 seconds.
  StepSeconds(length - 0.1);
  EXPECT_EQ(paid, 0);
  StepSeconds(0.2);
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(log.Contains("Reward has beed given to user -------------"));
  EXPECT_TRUE(engine::AdService::Close());
  StepSeconds(1);
  EXPECT_EQ(paid, 1);
  // The pending action is a static member that tests false when empty, so this shows that paying
  // also cleared it.
  EXPECT_FALSE(RewardReceivedHandler::OnProcessSuccessful);
}

TEST_F(Gateway, ASecondRequestBeforeTheRewardReplacesTheFirstAction) {
  int first = 0, second = 0;
  gateway->ShowRewardAd(Counting(first));
  StepSeconds(1);
  gateway->ShowRewardAd(Counting(second));  // the first video is still on screen
  // One second has already run, so this step ends one second past the first video's length. Its
  // completion pays the action held at that moment, which is the second.
  StepSeconds(engine::AdService::Settings().rewardedSeconds);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(Gateway, ASecondCompletionForOneVideoPaysNothingAndSaysSo) {
  int paid = 0;
  gateway->ShowRewardAd(Counting(paid));
  StepSeconds(engine::AdService::Settings().rewardedSeconds + 0.1);
  ASSERT_EQ(paid, 1);
  // Nothing is pending any more, so this call has to log an error instead of invoking an empty
  // function.
  gateway->OnRewardComplete();
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(Errors("No method has beed call to"), 1u);
  EXPECT_EQ(log.Count("Reward has beed given to user -------------"), 1u);
}

TEST_F(Gateway, OfflineShowsTheNoInternetPopUpAndLeavesThePendingAction) {
  game::PopUpsHandler& popups = PopUps();
  engine::AdService::SetPolicy(engine::AdPolicy::NoFill);
  int earlier = 0, later = 0;
  gateway->ShowRewardAd(Counting(earlier));  // pending, waiting on a service that has nothing
  // Closes the pop-up raised by the first request, so that the later check on it speaks for the
  // offline request alone.
  popups.NoRewardAvailablePopUpEnableDisable(false);
  const int requests = engine::AdService::rewardedRequests();
  SetReachability(engine::Reachability::NotReachable);
  gateway->ShowRewardAd(Counting(later));
  EXPECT_TRUE(Shown(popups._noInternetPopUp));
  EXPECT_FALSE(Shown(popups._noRewardAvailablePopUp));
  EXPECT_EQ(engine::AdService::rewardedRequests(), requests);
  // Completing by hand reveals which action was kept: the offline request was turned away before
  // it could replace the earlier one.
  gateway->OnRewardComplete();
  EXPECT_EQ(earlier, 1);
  EXPECT_EQ(later, 0);
}

TEST_F(Gateway, NoRewardReadyShowsTheNoRewardPopUpAndStillAsks) {
  game::PopUpsHandler& popups = PopUps();
  engine::AdService::SetPolicy(engine::AdPolicy::NoFill);
  int paid = 0;
  gateway->ShowRewardAd(Counting(paid));
  EXPECT_TRUE(Shown(popups._noRewardAvailablePopUp));
  EXPECT_FALSE(Shown(popups._noInternetPopUp));
  EXPECT_EQ(engine::AdService::rewardedRequests(), 1);
  StepSeconds(5);
  EXPECT_EQ(paid, 0);
  // Had the service reported it earned after all, it would be paid.
  gateway->OnRewardComplete();
  EXPECT_EQ(paid, 1);
}

TEST_F(Gateway, AnEmptyActionClearsThePendingOneAndAsksForNothing) {
  engine::AdService::SetPolicy(engine::AdPolicy::NoFill);
  int paid = 0;
  gateway->ShowRewardAd(Counting(paid));
  // nullptr becomes an empty std::function. It is refused with an error, yet the earlier action is
  // dropped too, as the unpaid completion below proves.
  gateway->ShowRewardAd(nullptr);
  EXPECT_EQ(Errors("No method has beed subscribe"), 1u);
  EXPECT_EQ(engine::AdService::rewardedRequests(), 1);
  gateway->OnRewardComplete();
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Errors("No method has beed call to"), 1u);
}

TEST_F(Gateway, TheRewardedSwitchOfTheAdLayerMeansNoVideoAndNoReward) {
  game::PopUpsHandler& popups = PopUps();
  // Switched off after the gateway was created, so the setting has to be consulted when a request
  // is made.
  game::AdConstants::showRewardedAd = false;
  int paid = 0;
  gateway->ShowRewardAd(Counting(paid));
  EXPECT_TRUE(Shown(popups._noRewardAvailablePopUp));
  EXPECT_EQ(engine::AdService::rewardedRequests(), 0);
  StepSeconds(5);
  EXPECT_EQ(paid, 0);
}

TEST_F(Gateway, ALaterCopyRemovesItself) {
  engine::Ref<engine::GameObject> copy(engine::GameObject::Create("Copy"));
  copy->AddComponent<RewardReceivedHandler>();
  // A frame must pass for the removal to take effect. The Ref then tests false, where a raw
  // pointer would be left dangling.
  engine.Step(kDt);
  EXPECT_FALSE(copy);
  EXPECT_EQ(RewardReceivedHandler::Instance.get(), gateway);
}

}  // namespace
