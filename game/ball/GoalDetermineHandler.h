#pragma once
// The goal-mouth marker: follows the ball across the mouth and makes the keeper dive once.
#include "engine/core/Engine.h"

namespace game {

class EnemyController;

class GoalDetermineHandler : public engine::Component {
 public:
  static inline engine::Ref<GoalDetermineHandler> Instance;

  engine::Ref<engine::GameObject> ball;
  engine::Ref<EnemyController> _gkEnemyControllerCS;
  int whatisPlayer = 0;
  float _sightRange = 0;
  bool _playerInSightRange = false;
  bool _alreadyAttacked = false;
  float leftClamp = 0, rightClamp = 0, upClamp = 0, downClamp = 0;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void Update() override;
  void AttackPlayer();
};

}  // namespace game
