#include "game/opponents/EnemyController.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/GameplayManager.h"

namespace game {

void EnemyController::Awake() {
  if (!_navAgent) _navAgent = GetComponent<engine::NavMeshAgent>();
}

void EnemyController::EnemyPlayMode(bool check) {
  if (!_enemyInPlayMode) _enemyInPlayMode = check;
}

void EnemyController::StopEnemy() {
  _enemyInPlayMode = false;
  _stopped = true;
  _enemyRunning = false;
  if (_navAgent) _navAgent->SetEnabled(false);
}

void EnemyController::SetEnemySpeed(float speed) {
  if (_navAgent) _navAgent->speed = speed;
}

void EnemyController::SetEnemyName(const std::string& _name) {
  if (_enemyTextName) _enemyTextName->SetText(_name);
}

engine::GameObject* EnemyController::getTextBody() const {
  return _enemyTextName ? &_enemyTextName->gameObject() : nullptr;
}

const std::string& EnemyController::name() const {
  static const std::string none;
  return _enemyTextName ? _enemyTextName->text : none;
}

void EnemyController::RagdollRigidboyEnableDisable(bool active) {
  if (!_enemyRagdollObject) return;
  for (auto* rb : _enemyRagdollObject->GetComponentsInChildren<engine::Rigidbody>(true)) {
    rb->SetIsKinematic(active);
    rb->SetUseGravity(!active);
  }
}

void EnemyController::RagdollLayerChange(const std::string& layer) {
  int l = engine::LayerMask::NameToLayer(layer);
  if (l < 0 || !_enemyRagdollObject) return;
  for (auto* c : _enemyRagdollObject->GetComponentsInChildren<engine::Collider>(true)) c->gameObject().SetLayer(l);
}

engine::Coroutine EnemyController::EnemyRagdollEffect(float _time) {
  co_await engine::WaitForSeconds(_time);
  _gkDiveAttacked = false;
  RagdollLayerChange("EnemyLayer");
  RagdollRigidboyEnableDisable(false);
}

void EnemyController::ApplyExplosionEffect() {
  engine::Log::Info("Applying Explosion Effect------------- 1");
  _gkDiveAttacked = false;
  RagdollLayerChange("EnemyLayer");
  engine::Log::Info("Applying Explosion Effect------------- 2");
  GameplayManager* gm = GameplayManager::Instance.get();
  engine::GameObject* ball = gm ? gm->football() : nullptr;
  if (!_enemyRagdollObject || !ball) return;
  for (auto* rb : _enemyRagdollObject->GetComponentsInChildren<engine::Rigidbody>(true)) {
    rb->SetIsKinematic(false);
    rb->AddExplosionForce(explosionForce, ball->transform().position(), explosionRadius, 0.0f);
  }
}

void EnemyController::GKDiveAttack(engine::GameObject* goalDeterminePoint) {
  if (_alreadyAttacked || !goalDeterminePoint) return;
  if (_navAgent) _navAgent->SetEnabled(false);
  _alreadyAttacked = true;
  _gkDiveAttacked = true;
  StartCoroutine(EnemyRagdollEffect(0.5f));
}

}  // namespace game
