#include "game/ball/RollTheBallController.h"

#include "engine/core/Log.h"

namespace game {

void RollTheBallController::Awake() {
  if (!Instance) Instance = this;
  if (!_rigidBody) _rigidBody = GetComponent<engine::Rigidbody>();
}

void RollTheBallController::FixedUpdate() {
  // A stopped ball holds still where it was put: placement and the end of a level rely on it.
  if (stopBall && _rigidBody && !_rigidBody->isKinematic()) {
    _rigidBody->SetVelocity(engine::Vec3(0));
    _rigidBody->SetAngularVelocity(engine::Vec3(0));
  }
}

void RollTheBallController::StopBall() {
  if (stopBall) return;
  stopBall = true;
  engine::Log::Info("Stop Ball");
}

void RollTheBallController::PlayBall() {
  stopBall = false;
  engine::Log::Info("Play Ball");
}

void RollTheBallController::PlayMagnetParticle() {
  if (!magnetParticle) return;
  magnetParticle->gameObject().SetActive(true);
  magnetParticle->Play();
}

void RollTheBallController::PlayFireballParticle() {
  if (!fireballParticle) return;
  fireballParticle->gameObject().SetActive(true);
  fireballParticle->Play();
}

}  // namespace game
