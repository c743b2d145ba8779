#pragma once
// The component on the football: it turns the player's finger into ball motion.
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace game {

enum class BallStates { idelState = 0, dragState = 1, shootState = 2, hitByEnemyState = 3 };

class RollTheBallController : public engine::Component {
 public:
  static inline engine::Ref<RollTheBallController> Instance;

  engine::Ref<engine::ParticleSystem> magnetParticle;
  engine::Ref<engine::ParticleSystem> fireballParticle;
  bool stopBall = false;
  BallStates _ballStates = BallStates::idelState;
  engine::Ref<engine::Rigidbody> _rigidBody;

  void Awake() override;
  void FixedUpdate() override;

  void StopBall();
  void PlayBall();
  void PlayMagnetParticle();
  void PlayFireballParticle();
};

}  // namespace game
