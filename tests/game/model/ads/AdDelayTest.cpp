// The pause between interstitials that the device settings choose, and the session count.
#include "engine/core/Time.h"
#include "tests/game/model/ads/AdFixture.h"

using game::AdConstants;
using game::AdController;
using game::AdType;

namespace {

class AdDelay : public ads_test::AdFixture {
 protected:
  AdDelay() { engine::AdService::AutoClose(true); }
  // Asks for an interstitial and lets it run its course; true when one was shown.
  bool Interstitial() {
    const int before = engine::AdService::impressions(engine::AdFormat::Interstitial);
    AdController::ShowAd(AdType::INTERSTITIAL);
    StepSeconds(5);
    return engine::AdService::impressions(engine::AdFormat::Interstitial) > before;
  }
};

TEST_F(AdDelay, InterstitialsKeepTheirDistance) {
  struct Case {
    int delay;
    double waitSeconds;
    bool secondShown;
  };
  for (const Case& c : {Case{0, 0, true}, Case{30, 10, false}, Case{30, 26, true}}) {
    SCOPED_TRACE(c.delay);
    AdController::Reset();
    AdConstants::adDelay = c.delay;
    ASSERT_TRUE(Interstitial());
    StepSeconds(c.waitSeconds);  // 5 s already went by while the first one showed
    EXPECT_EQ(Interstitial(), c.secondShown);
  }
}

TEST_F(AdDelay, AGameSessionCountsOncePerRun) {
  AdController::CountGameSession();
  AdController::CountGameSession();
  EXPECT_EQ(store->GetInt("GameSession"), 1);
  AdController::Reset();  // the next run
  AdController::CountGameSession();
  EXPECT_EQ(store->GetInt("GameSession"), 2);
}

}  // namespace
