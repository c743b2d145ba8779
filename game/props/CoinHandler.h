#pragma once
// A coin that flies to the ball while the coin magnet is on: once the ball has come within
// sight it shrinks away once, with the magnet sound, and homes in until the ball's trigger
// collects it.
#include "engine/core/Engine.h"
#include "engine/physics/LayerMask.h"

namespace game {

class CoinHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _Player;
  engine::LayerMask whatisPlayer;
  float _sightRange = 0;
  float speed = 0;  // units per second
  bool _playerInSightRange = false;
  bool _checkMagnetSound = false;

  void OnEnable() override;
  void Update() override;

 private:
  void MoveTowardsPlayer();
};

}  // namespace game
