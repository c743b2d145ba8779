/*
 * Moves a marker along the goal mouth with the ball and triggers one keeper dive when the ball is
 * near, between the side limits and off the ground.
 */
#include "game/ball/GoalDetermineHandler.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/ball/RollTheBallController.h"
#include "game/opponents/EnemyController.h"

namespace game {

void GoalDetermineHandler::Update() {
  if (!ball) return;
  engine::Vec3 here = transform().position();
  // The range is tested from the marker's position before this frame's move.
  _playerInSightRange = engine::Physics::CheckSphere(here, _sightRange, whatisPlayer);
  engine::Vec3 b = ball->transform().position();
  transform().SetPosition({engine::Mathf::Clamp(b.x, leftClamp, rightClamp), engine::Mathf::Clamp(b.y, downClamp, upClamp), here.z});
  if (!_alreadyAttacked && _playerInSightRange && leftClamp < b.x && b.x < rightClamp) AttackPlayer();
}

void GoalDetermineHandler::AttackPlayer() {
  RollTheBallController* rb = RollTheBallController::Instance.get();
  // Returning before the flag is set lets Update try again next frame, so a rolling ball does not
  // use up the dive.
  if (_alreadyAttacked || (rb && rb->Grounded())) return;
  _alreadyAttacked = true;
  if (_gkEnemyControllerCS && _gkEnemyControllerCS->gameObject().activeInHierarchy())
    _gkEnemyControllerCS->GKDiveAttack(&gameObject());
  engine::Log::Info("Ball is in GK range apply dive to save the goal..............");
}

}  // namespace game
