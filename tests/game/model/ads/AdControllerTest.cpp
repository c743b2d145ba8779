// The ad layer's facade: what reaches the engine's ad service, the connectivity test, the
// switches and who hears about shown ads.
#include <vector>

#include "game/ads/AdController.h"
#include "tests/game/model/ads/AdFixture.h"

using game::AdController;
using game::AdType;
using game::BannerAdTypes;

namespace {

// Adds nothing to the fixture; it names the suite and serves as the base of the parameterised one
// below.
class Layer : public ads_test::AdFixture {};

// One connection state and the answer expected for it.
struct ReachCase {
  engine::Reachability reach;
  bool online;
};

// Only WithParamInterface is added, because the fixture already brings in ::testing::Test and
// TestWithParam would inherit it a second time.
class Connectivity : public Layer, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Connectivity, OnlineThroughMobileDataOrALocalNetwork) {
  SetReachability(GetParam().reach);
  EXPECT_EQ(AdController::IsInternetAvailable(), GetParam().online);
}

INSTANTIATE_TEST_SUITE_P(Ads, Connectivity,
                         ::testing::Values(ReachCase{engine::Reachability::NotReachable, false},
                                           ReachCase{engine::Reachability::ViaCarrierData, true},
                                           ReachCase{engine::Reachability::ViaLocalAreaNetwork, true}));

TEST_F(Layer, FullScreenAdsReachTheServiceAndTheAnalyticsHook) {
  std::vector<AdType> shown;
  // Only the first of the three hooks is set, the one that hears of shown ads; the other two are
  // left empty.
  AdController::SetAnalyticsHooks({[&](AdType t) { shown.push_back(t); }, {}, {}});
  AdController::ShowAd(AdType::INTERSTITIAL);
  EXPECT_EQ(engine::AdService::interstitialRequests(), 1);
  EXPECT_TRUE(engine::AdService::IsShowing());
  // Waits out the interstitial's countdown with a tenth of a second to spare before closing it, so
  // the rewarded ad is asked for with nothing else on screen.
  StepSeconds(engine::AdService::Settings().interstitialCountdownSeconds + 0.1);
  ASSERT_TRUE(engine::AdService::Close());
  AdController::ShowAd(AdType::REWARDED);
  EXPECT_EQ(engine::AdService::rewardedRequests(), 1);
  EXPECT_EQ(shown, (std::vector<AdType>{AdType::INTERSTITIAL, AdType::REWARDED}));
}

TEST_F(Layer, AnAdThatDoesNotShowIsNotReportedAsShown) {
  int shown = 0;
  AdController::SetAnalyticsHooks({[&](AdType) { ++shown; }, {}, {}});
  engine::AdService::SetPolicy(engine::AdPolicy::NoFill);
  AdController::ShowAd(AdType::INTERSTITIAL);
  AdController::ShowAd(AdType::REWARDED);
  EXPECT_EQ(shown, 0);
  // One request of each kind still reached the service, 1 + 1 = 2. The hook therefore follows an
  // ad being shown, not an ad being asked for.
  EXPECT_EQ(engine::AdService::interstitialRequests() + engine::AdService::rewardedRequests(), 2);
}

TEST_F(Layer, FormatsTheLayerDoesNotOfferAskForNothing) {
  for (AdType t : {AdType::STATIC, AdType::REWARDED_INTERSTITIAL, AdType::NO_AD, AdType::OPEN_AD, AdType::OPEN_AD_MAX})
    AdController::ShowAd(t);
  // The sum is zero only if neither counter moved, so none of the five formats was turned into a
  // request for another one.
  EXPECT_EQ(engine::AdService::interstitialRequests() + engine::AdService::rewardedRequests(), 0);
  EXPECT_FALSE(engine::AdService::IsShowing());
  EXPECT_TRUE(log.Contains("AdController: OPEN_AD ads are not offered"));
}

TEST_F(Layer, SwitchesOffKeepFormatsOff) {
  game::AdConstants::showInterstitialAd = false;
  game::AdConstants::showRewardedAd = false;
  game::AdConstants::showBannerAd = false;
  // The service's policy and the connection are left alone here, so the switch by itself makes the
  // rewarded ad unavailable.
  EXPECT_FALSE(AdController::IsRewardedAdAvailable());
  AdController::ShowAd(AdType::INTERSTITIAL);
  AdController::ShowAd(AdType::REWARDED);
  AdController::ShowBannerAd(BannerAdTypes::BANNER);
  EXPECT_EQ(engine::AdService::interstitialRequests() + engine::AdService::rewardedRequests(), 0);
  EXPECT_FALSE(engine::AdService::IsBannerShowing());
}

TEST_F(Layer, RewardedAvailabilityFollowsTheService) {
  EXPECT_TRUE(AdController::IsRewardedAdAvailable());
  engine::AdService::SetPolicy(engine::AdPolicy::NoFill);
  EXPECT_FALSE(AdController::IsRewardedAdAvailable());
  // Ads are made available again before the connection is cut, so the last answer can only come
  // from the lost connection.
  engine::AdService::SetPolicy(engine::AdPolicy::Fill);
  SetReachability(engine::Reachability::NotReachable);
  EXPECT_FALSE(AdController::IsRewardedAdAvailable());
}

TEST_F(Layer, TheStandardBannerShowsAndHidesAndNativeIsNotItsBusiness) {
  AdController::ShowBannerAd(BannerAdTypes::NATIVE);
  EXPECT_FALSE(engine::AdService::IsBannerShowing());
  EXPECT_FALSE(engine::AdService::IsNativeBannerLoading());
  AdController::ShowBannerAd(BannerAdTypes::BANNER);
  EXPECT_TRUE(engine::AdService::IsBannerShowing());
  // Hiding the native format while the standard banner is up must leave that banner showing; only
  // the matching call below takes it down.
  AdController::HideBannerAd(BannerAdTypes::NATIVE);
  EXPECT_TRUE(engine::AdService::IsBannerShowing());
  AdController::HideBannerAd(BannerAdTypes::BANNER);
  EXPECT_FALSE(engine::AdService::IsBannerShowing());
}

TEST_F(Layer, RatingPromptAndRemoteSettingsAreHandedOn) {
  AdController::PromptRateMenu(false);
  EXPECT_EQ(engine::AdService::ratingPrompts(), 1);
  EXPECT_TRUE(log.Contains("Ads: rating prompt"));
  AdController::RemoteValues heard;
  // The listener is set before the values arrive, because it is the delivery itself that it has to
  // hear.
  AdController::RemoteSettingsReceived = [&](const AdController::RemoteValues& v) { heard = v; };
  AdController::OnRemoteSettings({{"Device_Settings", "{}"}, {"LowEndDevices", "[]"}});
  // The size is checked first, since two empty sets would also compare equal below. The second
  // check shows that the values are kept for later readers as well as passed to the listener.
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(AdController::RemoteSettings(), heard);
}

}  // namespace
