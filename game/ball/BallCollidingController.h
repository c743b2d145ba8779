#pragma once
// What the ball's contacts mean: the goal, pickups, holes and defenders.
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class BallCollidingController : public engine::Component {
 public:
  static inline engine::Ref<BallCollidingController> Instance;

  bool ballHitByEnemy = false;
  engine::Ref<engine::Rigidbody> _rigidBody;
  engine::Ref<engine::Collider> _collider;
  float repulsePower = 0;
  float repulseHeight = 0;
  bool invertPowerCheck = false;  // the stronger kick is on: contacts bowl defenders over

  void Awake() override;
  void OnTriggerEnter(const engine::Contact& other) override;
  void OnCollisionEnter(const engine::Contact& other) override;

  void CheckInvertPower(bool check) { invertPowerCheck = check; }
  void CheckIfEnemyHit();
  void EnemyExplode(engine::GameObject* collidingEnemy);
};

}  // namespace game
