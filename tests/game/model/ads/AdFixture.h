#pragma once
// Component tests of the ad layer: an engine and store, the pop-up registry from the project's
// content, the ad simulator on a clean run and a device that is online unless a test says not.
#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/services/AdService.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/content/GameContent.h"
#include "game/scenes/GameplayScene.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/support/StoreFixture.h"

namespace ads_test {

class AdFixture : public testing_support::StoreFixture {
 protected:
  static constexpr double kDt = 1.0 / 60;

  AdFixture() {
    SetReachability(engine::Reachability::ViaLocalAreaNetwork);
  }
  ~AdFixture() override { engine::Device::ResetOverrides(); }

  static void SetReachability(engine::Reachability r) {
    engine::DeviceOverrides o = engine::Device::Overrides();
    o.reachability = r;
    engine::Device::SetOverrides(o);
  }

  // The pop-up registry, built on first use (most tests do not need it).
  game::PopUpsHandler& PopUps() {
    if (!game::PopUpsHandler::Instance) {
      content = game::GameContent::Load(game::GameContent::ResolveDir(""));
      game::BuildPopUps(content);
    }
    return *game::PopUpsHandler::Instance;
  }
  static bool Shown(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeSelf(); }

  void StepSeconds(double s) { engine.StepSeconds(s, kDt); }

  game::GameContent content;
};

}  // namespace ads_test
