#pragma once
// When the game asks for interstitials: on every third passed level and on failed levels.
#include "engine/core/Engine.h"

namespace game {

class AdShowController : public engine::Component {
 public:
  static inline engine::Ref<AdShowController> Instance;
  void Awake() override {
    if (!Instance) Instance = this;
  }
  void ShowAdOnLevelPassed();
  void ShowAdOnLevelFail();
};

}  // namespace game
