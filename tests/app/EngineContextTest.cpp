// Each engine keeps its own input, screen, store, services and run-wide game values: a new
// engine starts clean without anyone resetting them, and two engines alive at once do not see
// each other's.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "engine/services/RemoteConfig.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/InGameAdPlacementService.h"
#include "game/level/GameplayManager.h"
#include "game/player/GenericVariables.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Engine;

// One kind of per-engine state, written by use and looked for by clean. The calls go through
// static functions that answer for the running engine, so the same clean() can give different
// answers before and after MakeCurrent. Each clean joins its checks with &&: after use, a single
// mark is enough to make it false, while on a new engine all the values must be back at their
// starting ones.
struct ContextCase {
  const char* name;
  std::function<void(Engine&, engine::Store&)> use;  // leaves its mark on the running engine
  std::function<bool()> clean;                        // the running engine shows no mark
};

const std::vector<ContextCase>& Cases() {
  using namespace engine;
  static const std::vector<ContextCase> cases = {
      {"a held finger and key",
       [](Engine& e, Store&) {
         // Step takes in the finger and the key, so both count as held. The Move injected after
         // the step stays in the queue, which lets this one case cover held state and pending
         // events together.
         Input::Inject({0, PointerAction::Down, {10, 10}});
         Input::InjectKey(Key::Right, true);
         e.Step(0.02);
         Input::Inject({0, PointerAction::Move, {20, 20}});
       },
       [] {
         return Input::touchCount() == 0 && !Input::GetMouseButton(0) && !Input::GetKey(Key::Right) &&
                Input::pendingEventCount() == 0;
       }},
      {"pointer screen and multitouch",
       [](Engine&, Store&) {
         Input::SetScreenSize(10, 10);
         Input::SetMultiTouchEnabled(false);
       },
       [] { return Input::screenSize() == Vec2(1080, 1920) && Input::multiTouchEnabled(); }},
      {"camera size and banner strip",
       [](Engine&, Store&) {
         Camera::SetScreenSize(640, 480);
         Camera::SetReservedBottom(50);
       },
       [] { return Camera::pixelWidth() == 1280 && Camera::pixelHeight() == 720 && Camera::reservedBottom() == 0; }},
      {"interface size and banner strip",
       [](Engine&, Store&) {
         Canvas::SetScreenSize(100, 200);
         Canvas::SetReservedBottom(30);
       },
       [] { return Canvas::screenWidth() == 1080 && Canvas::screenHeight() == 1920 && Canvas::reservedBottom() == 0; }},
      {"current store", [](Engine&, Store& s) { Store::SetCurrent(&s); }, [] { return Store::Current() == nullptr; }},
      {"ad policy and counts",
       [](Engine&, Store&) {
         // Two marks, the policy and the request count. A new engine must show neither, so it is
         // not enough for only one of them to start over.
         AdService::SetPolicy(AdPolicy::NoFill);
         AdService::ShowInterstitial();
       },
       [] { return AdService::Policy() == AdPolicy::Fill && AdService::interstitialRequests() == 0; }},
      {"analytics events held in memory",
       [](Engine&, Store&) { Analytics::LogEvent("context_probe", {}); },
       [] { return Analytics::Recent().empty() && Analytics::CountOf("context_probe") == 0; }},
      {"remote config values",
       [](Engine&, Store&) {
         RemoteConfig::SetKnownKeys({RemoteValue{"probe", RemoteValueType::Number, 0, false, {}}});
         RemoteConfig::ApplyBody("test", R"({"probe": 3})");
       },
       [] { return RemoteConfig::Values().empty(); }},
      {"game run-wide values",
       [](Engine&, Store&) {
         game::GenericVariables::UICheck = true;
         game::GenericVariables::CoinsEarned = 40;
         ++game::GenericVariables::showAdOnLevelPassedCounter;
         game::GameplayManager::levelsStarted = 3;
       },
       [] {
         // The starting value of CoinsEarned is -1, not 0, so a reset that merely zeroed
         // everything would fail here.
         return !game::GenericVariables::UICheck && game::GenericVariables::CoinsEarned == -1 &&
                game::GenericVariables::showAdOnLevelPassedCounter == 0 && game::GameplayManager::levelsStarted == 0;
       }},
      {"game ad switches and state",
       [](Engine&, Store&) {
         game::AdConstants::showInterstitialAd = false;
         game::AdConstants::adDelay = 30;
         game::AdController::OnRemoteSettings({{"key", "value"}});
         game::InGameAdPlacementService::SetClicksBlocked(true);
       },
       [] {
         return game::AdConstants::showInterstitialAd && game::AdConstants::adDelay == 0 &&
                game::AdController::RemoteSettings().empty() && !game::InGameAdPlacementService::ClicksBlocked();
       }},
  };
  return cases;
}

// Members are built top down and destroyed in reverse: the folder exists before the store opens in
// it and goes after the store has closed. The store belongs to the fixture, not to an engine, so
// it outlives the engines each test makes and the pointer left by the "current store" case stays
// valid throughout.
class EngineContext : public ::testing::TestWithParam<ContextCase> {
 protected:
  EngineContext() { engine::Log::SetEcho(false); }
  ~EngineContext() override { engine::Log::SetEcho(true); }
  testing_support::TempDir dir;
  std::unique_ptr<engine::Store> store = engine::Store::Open(dir / "data");
  engine::Log::Capture log;
};

TEST_P(EngineContext, ANewEngineStartsCleanAfterAnother) {
  {
    // The clock is declared before the engine that is given its address, so it is destroyed after
    // it. The inner scope ends the first engine completely before the second is made.
    engine::ManualClock clock;
    Engine first(&clock);
    ASSERT_TRUE(GetParam().clean()) << "a fresh engine starts clean";
    GetParam().use(first, *store);
    // Guards the test itself: if use left nothing behind, the final check would pass without
    // proving anything.
    ASSERT_FALSE(GetParam().clean()) << "the case must leave a mark to look for";
  }
  engine::ManualClock clock;
  Engine second(&clock);
  EXPECT_TRUE(GetParam().clean()) << "nothing carries over to the next engine";
}

TEST_P(EngineContext, TwoEnginesSideBySideKeepTheirOwn) {
  engine::ManualClock clockA, clockB;
  Engine a(&clockA);
  GetParam().use(a, *store);
  Engine b(&clockB);  // made last: now the running one
  EXPECT_TRUE(GetParam().clean()) << "the second engine does not see the first's";
  // Both engines are still alive, so this only changes which one the static calls answer for. The
  // marks must show up again, which tells separate state apart from state that was wiped when b
  // was made.
  a.MakeCurrent();
  EXPECT_FALSE(GetParam().clean()) << "the first engine kept its own";
  b.MakeCurrent();
  EXPECT_TRUE(GetParam().clean());
}

// Writes through the active store at the last moment of an object's life, so the value can only
// arrive if the store is still installed while the engine destroys its objects.
struct SavesOnDestroy : engine::Component {
  void OnDestroy() override { engine::Store::Active().SetInt("saved_at_teardown", 1); }
};

TEST(EngineTeardown, ObjectsGoBeforeTheStoreTheEngineOwns) {
  testing_support::TempDir dir;
  engine::Log::Capture log;
  {
    engine::ManualClock clock;
    Engine e(&clock);
    // The engine takes over ownership of the store here. The test keeps no pointer to it and has
    // to open the folder again afterwards, which also shows that the value was really written to
    // disk.
    engine::Store::Install(e, engine::Store::Open(dir / "data"));
    engine::GameObject::Create("saver")->AddComponent<SavesOnDestroy>();
  }
  EXPECT_EQ(engine::Store::Open(dir / "data")->GetInt("saved_at_teardown"), 1)
      << "an object's last write reaches the store before the store goes";
}

TEST(EngineTeardown, AnEngineEndingUnderTheOfflineAdPolicyGivesTheDeviceItsNetworkBack) {
  engine::Log::Capture log;
  // The overrides can still be read when no engine exists, so they are not part of an engine's own
  // state. They are noted before the Offline policy changes what the device reports, to compare
  // with after the engine has ended.
  const engine::DeviceOverrides before = engine::Device::Overrides();
  {
    engine::ManualClock clock;
    Engine e(&clock);
    engine::AdService::SetPolicy(engine::AdPolicy::Offline);
    ASSERT_EQ(engine::Device::NetworkReachability(), engine::Reachability::NotReachable);
  }
  EXPECT_EQ(engine::Device::Overrides().reachability, before.reachability)
      << "the next engine would find the device offline";
}

INSTANTIATE_TEST_SUITE_P(Systems, EngineContext, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ContextCase>& info) {
                           std::string n;
                           // Test names may hold only letters, digits and underscores, so "a held
                           // finger and key" becomes "a_held_finger_and_key". The cast is needed
                           // because isalnum is undefined for negative char values.
                           for (char c : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

}  // namespace
