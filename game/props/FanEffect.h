#pragma once
// A fan's trigger volume that blows the ball out along the fan's left, whatever the ball weighs.
#include "engine/core/Engine.h"

namespace game {

class FanEffect : public engine::Component {
 public:
  float repulsionForce = 5;

  void OnTriggerStay(const engine::Contact& other) override;
};

}  // namespace game
