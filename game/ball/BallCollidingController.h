#pragma once
// What the ball's contacts mean: goal, pickups, holes and defenders.
#include "engine/core/Engine.h"

namespace game {

class BallCollidingController : public engine::Component {
 public:
  static inline engine::Ref<BallCollidingController> Instance;
  bool invertPowerCheck = false;  // the stronger kick is on: contacts bowl defenders over

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void CheckInvertPower(bool check) { invertPowerCheck = check; }
};

}  // namespace game
