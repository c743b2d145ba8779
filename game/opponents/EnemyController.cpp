#include "game/opponents/EnemyController.h"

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

}  // namespace game
