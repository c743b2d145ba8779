// The in-game ad placements: started once its scene has started, handed the gameplay camera,
// taps blockable.
#include "engine/render/Camera.h"
#include "game/ads/InGameAdPlacementService.h"
#include "game/ads/InGameAdsManager.h"
#include "tests/game/model/ads/AdFixture.h"

using game::InGameAdPlacementService;
using game::InGameAdsManager;

namespace {

// Checks that InGameAdsManager passes its start, its camera and its tap blocking on to the static
// InGameAdPlacementService. Asking for Instance() is enough to get a manager, but the service
// starts only with an engine step after that.
class InGame : public ads_test::AdFixture {};

TEST_F(InGame, StartsThePlacementServiceOnceTheSceneHasStarted) {
  InGameAdsManager* m = InGameAdsManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(InGameAdPlacementService::IsInitialized());
  engine.Step(kDt);
  EXPECT_TRUE(InGameAdPlacementService::IsInitialized());
  engine.RegisterScene("S", [](engine::Scene&) {});
  engine.LoadScene("S");
  engine.Step(kDt);
  // The same manager must survive the scene change, and the line counted next must not appear
  // again, so a new scene does not start the service twice.
  EXPECT_EQ(InGameAdsManager::Instance(), m);
  EXPECT_EQ(log.Count("In-game ad placements initialised"), 1u);
}

TEST_F(InGame, TheCameraIsKeptAndHandedOnAndADestroyedOneReadsAsNone) {
  auto* cam = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
  auto* other = engine::GameObject::Create("Other")->AddComponent<engine::Camera>();
  InGameAdsManager* m = InGameAdsManager::Instance();
  m->ChangeCameraForInGameAds(cam);
  EXPECT_EQ(m->_myCam.get(), cam);
  EXPECT_EQ(InGameAdPlacementService::ViewCamera(), cam);
  m->ChangeCameraForInGameAds(other);
  EXPECT_EQ(InGameAdPlacementService::ViewCamera(), other);
  engine::GameObject::Destroy(&other->gameObject());
  // The step lets the destruction take effect before the camera is read. `cam` still exists, yet
  // neither side falls back to it.
  engine.Step(kDt);
  EXPECT_EQ(m->_myCam.get(), nullptr);
  EXPECT_EQ(InGameAdPlacementService::ViewCamera(), nullptr);
}

// Both directions are checked, as each call must change the service's flag and log the new value
// as a word.
TEST_F(InGame, BlockingTapsIsLoggedAndSwitchable) {
  InGameAdsManager* m = InGameAdsManager::Instance();
  m->BlockInGameAdsClick(true);
  EXPECT_TRUE(InGameAdPlacementService::ClicksBlocked());
  EXPECT_TRUE(log.Contains("Block in-game ads click: true"));
  m->BlockInGameAdsClick(false);
  EXPECT_FALSE(InGameAdPlacementService::ClicksBlocked());
  EXPECT_TRUE(log.Contains("Block in-game ads click: false"));
}

}  // namespace
