#pragma once
// When the game asks for interstitials: every third passed-level ad step (from the first) and
// every second level failure of a launch.
#include "engine/core/Engine.h"

namespace game {

class AdShowController : public engine::Component {
 public:
  static inline engine::Ref<AdShowController> Instance;
  void Awake() override {
    if (!Instance) Instance = this;
  }
  // Asks for an interstitial whatever the counters say (the level-passed pop-up does).
  void ShowInterstitialAd();
  void ShowAdOnLevelPassed();
  void ShowAdOnLevelFail();
};

}  // namespace game
