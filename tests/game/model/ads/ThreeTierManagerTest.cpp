// The native banner of the result panels: when it is requested, the in-flight rule, and what
// each network callback does.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/ads/ThreeTierManager.h"
#include "tests/game/model/ads/AdFixture.h"

using game::BannerAdTypes;
using game::ThreeTierManager;

namespace {

constexpr const char* kRequesting = "------ REQUESTING NATIVE BANNER AD -------";
constexpr const char* kLoaded = "------ NATIVE BANNER AD LOADED -------";

// Records what reaches the analytics hooks, so tests can compare the manager's own flags, the log,
// the ad service and the reports with each other.
class Native : public ads_test::AdFixture {
 protected:
  Native() {
    manager = engine::GameObject::Create("ThreeTierManager")->AddComponent<ThreeTierManager>();
    // The lambdas hold this, so they may only be called while the fixture is alive. The first hook
    // is left empty because no test here needs it.
    game::AdController::SetAnalyticsHooks(
        {{}, [this](BannerAdTypes t) { banners.push_back(t); },
         [this](const std::string& format, const game::AdResponseInfo& r, const engine::AdPaid& p) {
           // The amount is reduced to whether it is positive: the bool is turned into "1" or "0",
           // so an entry reads "NATIVE", the source name, then "1".
           paid.push_back(format + " " + r.adSourceInstanceName + " " + std::to_string(p.value > 0));
         }});
  }
  ThreeTierManager* manager = nullptr;
  std::vector<BannerAdTypes> banners;
  std::vector<std::string> paid;
};

TEST_F(Native, LoadsShowsAndReportsThroughTheHooks) {
  manager->ShowBannerAd(BannerAdTypes::NATIVE);
  EXPECT_TRUE(log.Contains(kRequesting));
  // The request is answered in a later frame, so the in-flight flag is still up here and comes
  // down only after the step.
  EXPECT_TRUE(manager->isNativeBannerAdBeingRequested);
  ASSERT_TRUE(manager->nativeBannerView);
  EXPECT_EQ(manager->nativeBannerView->width, 300);
  EXPECT_EQ(manager->nativeBannerView->height, 250);
  EXPECT_EQ(manager->nativeBannerView->adUnitId, manager->native_banner_id);
  engine.Step(kDt);
  EXPECT_TRUE(log.Contains(kLoaded));
  EXPECT_FALSE(manager->isNativeBannerAdBeingRequested);
  EXPECT_TRUE(engine::AdService::IsNativeBannerShowing());
  EXPECT_EQ(banners, std::vector<BannerAdTypes>{BannerAdTypes::NATIVE});
  // The whole vector is compared, so a second paid report for the same banner would fail as well.
  EXPECT_EQ(paid, std::vector<std::string>{"NATIVE " + manager->native_banner_id + " 1"});
  // The viewer presses it: full-screen content opened.
  engine::GameObject* view = engine::GameObject::Find("AdNativeBanner");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->GetComponent<engine::Button>()->Click());
  EXPECT_TRUE(log.Contains("------ SHOWING NATIVE BANNER AD -------"));
  // Opening the ad reports NATIVE through the same hook as loading did, which makes two entries.
  EXPECT_EQ(banners.size(), 2u);
  manager->HideBannerAd(BannerAdTypes::NATIVE);
  EXPECT_FALSE(engine::AdService::IsNativeBannerShowing());
}

TEST_F(Native, ARequestInFlightIsNotDoubled) {
  manager->ShowBannerAd(BannerAdTypes::NATIVE);
  // No frame has run in between, so the flag from the first call is still set and this one is
  // dropped.
  manager->ShowBannerAd(BannerAdTypes::NATIVE);  // the level-failed pop-up opens again at once
  EXPECT_EQ(log.Count(kRequesting), 1u);
  engine.Step(kDt);
  EXPECT_EQ(log.Count(kLoaded), 1u);
  // Once it has arrived, the next panel opening asks afresh.
  manager->ShowBannerAd(BannerAdTypes::NATIVE);
  EXPECT_EQ(log.Count(kRequesting), 2u);
  // Checked before the step: the old view is taken down as soon as the new request is made, not
  // when its replacement arrives, so for a moment no banner is on screen.
  EXPECT_FALSE(engine::AdService::IsNativeBannerShowing());  // the old view went first
  engine.Step(kDt);
  EXPECT_TRUE(engine::AdService::IsNativeBannerShowing());
}

struct FailCase {
  engine::AdPolicy policy;
  const char* line;
};

// Native is a plain fixture, so the parameter comes in through WithParamInterface; this lets the
// same setup serve both TEST_F and TEST_P.
class NativeFailure : public Native, public ::testing::WithParamInterface<FailCase> {};

TEST_P(NativeFailure, IsLoggedAndTheNextOpeningAsksAgain) {
  engine::AdService::SetPolicy(GetParam().policy);
  manager->RequestNativeBannerAd(300);
  engine.Step(kDt);
  EXPECT_TRUE(log.Contains(GetParam().line));
  EXPECT_FALSE(manager->isNativeBannerAdBeingRequested);
  EXPECT_TRUE(banners.empty());
  EXPECT_TRUE(paid.empty());
  // A flag left set by the failure would block this call. The count of 2 is the failed request
  // plus this one.
  manager->RequestNativeBannerAd(300);
  EXPECT_EQ(log.Count(kRequesting), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, NativeFailure,
    ::testing::Values(FailCase{engine::AdPolicy::NoFill, "------ LOAD FAILED NATIVE BANNER AD Reason no fill -------"},
                      FailCase{engine::AdPolicy::Fail,
                               "------ LOAD FAILED NATIVE BANNER AD Reason internal error -------"}));

// The "Native" row allows everything and each other row changes one column from it, so a failing
// row points to the one condition that broke.
struct GateCase {
  const char* name;
  BannerAdTypes type;
  bool online;
  bool unitSet;
  bool nativeSwitch;
  bool requests;
};

class NativeGate : public Native, public ::testing::WithParamInterface<GateCase> {};

TEST_P(NativeGate, RequestsOnlyWhenEverythingAllows) {
  const GateCase& c = GetParam();
  if (!c.online) SetReachability(engine::Reachability::NotReachable);
  // An empty unit id counts as not configured, and the request is held back before it reaches the
  // service.
  if (!c.unitSet) manager->native_banner_id.clear();
  game::AdConstants::showNativeBannerAd = c.nativeSwitch;
  manager->ShowBannerAd(c.type);
  EXPECT_EQ(log.Contains(kRequesting), c.requests);
  EXPECT_EQ(engine::AdService::IsNativeBannerLoading(), c.requests);
  // A refused call must also leave the flag down, since a flag that stayed up would block every
  // later request.
  EXPECT_EQ(manager->isNativeBannerAdBeingRequested, c.requests);
  // The BANNER and ADAPTIVE rows must not fall back to a standard banner: this manager acts on the
  // native type only.
  EXPECT_FALSE(engine::AdService::IsBannerShowing());
}

INSTANTIATE_TEST_SUITE_P(Ads, NativeGate,
                         ::testing::Values(GateCase{"Native", BannerAdTypes::NATIVE, true, true, true, true},
                                           GateCase{"StandardBanner", BannerAdTypes::BANNER, true, true, true, false},
                                           GateCase{"Adaptive", BannerAdTypes::ADAPTIVE, true, true, true, false},
                                           GateCase{"Offline", BannerAdTypes::NATIVE, false, true, true, false},
                                           GateCase{"NoAdUnit", BannerAdTypes::NATIVE, true, false, true, false},
                                           GateCase{"SwitchOff", BannerAdTypes::NATIVE, true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hiding must cope with an empty view, since a panel can close without a banner ever having been
// requested.
TEST_F(Native, HidingWithNoViewDoesNothing) {
  manager->HideBannerAd(BannerAdTypes::NATIVE);
  manager->HideBannerAd(BannerAdTypes::BANNER);
  EXPECT_FALSE(manager->nativeBannerView);
}

// Empty on purpose: it is only an owner for Invoke, on an object other than the one being
// destroyed.
struct Later : engine::Component {};

TEST_F(Native, TheLastCreatedIsTheInstanceAndADestroyedOneHearsNothing) {
  // Requested and destroyed inside one frame (as a scene reload does), so the object is gone
  // before the banner arrives in the next frame.
  auto* later = engine::GameObject::Create("Later")->AddComponent<Later>();
  // A delay of 0 still waits for the engine to step, so the request and the destruction both
  // happen inside the Step call below.
  later->Invoke(
      [this] {
        manager->ShowBannerAd(BannerAdTypes::NATIVE);
        engine::GameObject::Destroy(&manager->gameObject());
      },
      0);
  engine.Step(kDt);
  ASSERT_TRUE(log.Contains(kRequesting));
  // The newest manager takes over Instance, unlike the reward gateway, where the first one stays.
  // The fixture's manager pointer must not be used from here on, as its object is gone.
  auto* next = engine::GameObject::Create("Next")->AddComponent<ThreeTierManager>();
  EXPECT_EQ(ThreeTierManager::Instance.get(), next);
  engine.Step(kDt);
  engine.Step(kDt);
  // The service finishes loading and shows the banner even though its requester is gone; only the
  // callbacks are dropped.
  EXPECT_TRUE(engine::AdService::IsNativeBannerShowing());
  EXPECT_FALSE(log.Contains(kLoaded));  // the callbacks belonged to the destroyed one
  EXPECT_TRUE(banners.empty());
  // The flag belongs to each manager, so a request made by the old one must not mark the new one
  // as busy.
  EXPECT_FALSE(next->isNativeBannerAdBeingRequested);
}

}  // namespace
