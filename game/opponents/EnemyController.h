#pragma once
// Drives an opponent on the pitch: a field defender that wakes at the player's first touch, sees the
// ball, chases it along the navigation mesh and slide-tackles it, or the goalkeeper that side-steps
// in front of the goal and dives at shots. Opponents are ragdolls: body parts kinematic and animated
// while they play, free physical bodies once they collapse or are bowled over.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Label3D.h"

namespace game {

enum class EnemyType { fieldEnemy = 0, GKEnemy = 1 };

class EnemyController : public engine::Component {
 public:
  EnemyType _enemyType = EnemyType::fieldEnemy;
  engine::Ref<engine::Label3D> _enemyTextName;
  engine::Ref<engine::GameObject> _enemyRagdollObject;
  engine::Ref<engine::GameObject> _enemyChildObject;
  std::vector<engine::Ref<engine::Collider>> _enemyRagdollColliders;
  std::vector<engine::Ref<engine::Rigidbody>> _enemyRagdollRigidbody;
  engine::Ref<engine::NavMeshAgent> _navAgent;
  engine::Ref<engine::GameObject> _Player;
  engine::Ref<engine::Animator> _enemyAnimator;
  std::vector<std::string> _enemyAnimationClip;  // dance clips that may replace "Idle"
  int whatisGround = 0;
  int whatisPlayer = 0;
  engine::Ref<engine::GameObject> _gkLeftPoint, _gkRightPoint;
  float _gkSideSpeed = 0;
  float _gkJumpForce = 0;
  float _enemyTotalLives = 0;
  float _enemyUsedLife = 0;
  bool _rightCheck = false;
  bool _enemyRunning = false;
  bool _enemyInPlayMode = false;
  bool _isBallHit = false;
  bool _gkDiveAttacked = false;
  float _gkDiveSpeed = 0;
  float explosionForce = 0, explosionRadius = 0;
  bool _alreadyAttacked = false;
  float _sightRange = 0;
  float _attackRange = 0;
  float _gkDiveRange = 0;
  bool _playerInSightRange = false;
  bool _playerInAttackRange = false;
  bool CheckGruntSound = false;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void EnemyPlayMode(bool check);
  void StopEnemy();
  void SetEnemySpeed(float speed);
  void SetEnemyName(const std::string& _name);
  engine::GameObject* getTextBody() const;
  engine::GameObject* getEnemyChildObject() const { return _enemyChildObject.get(); }
  engine::GameObject* getEnemyBody() const { return _enemyChildObject.get(); }
  const std::string& name() const;
  void GKDiveAttack(engine::GameObject* goalDeterminePoint);
  engine::Coroutine EnemyRagdollEffect(float _time);
  void ApplyExplosionEffect();
  void IncrementUsedLife() { _enemyUsedLife += 1; }
  void CheckEnemyHitTheBall(bool check);
  void EnemyDead();
  void EnemyAlive();
  void GKStandUpStateAnimation(bool check);
  void RagdollColliderEnableDisable(bool active);
  void ChangeMassofEnemyies(float _mass);
  void RagdollRigidboyEnableDisable(bool active);
  void RagdollLayerChange(const std::string& layer);
  bool collapsed() const { return collapsed_; }

 private:
  void AssignRandomDanceAnimaiton();
  void Patroling();
  void ChasingPlayer();
  void AttackPlayer();
  void EnemyRunningStateAnimation(bool check);
  void EnemySlideStateAnimation();
  void ResetAllAnimation();
  bool BallWithin(float radius) const;
  engine::Coroutine GivePointsOnEnemytackle();
  engine::Coroutine CheckEnemyHasLife(float _time);
  engine::Coroutine FollowPlayerAgain(float _time);
  bool stopped_ = false;
  bool collapsed_ = false;
  bool tackleCounted_ = false;  // the achievement counts each opponent once per level
};

// Keeps an opponent's name over its head, readable from the camera.
class EnemytextNameLookAt : public engine::Component {
 public:
  engine::Ref<engine::GameObject> followObject;
  float yThreshold = 0;
  void LateUpdate() override;
};

}  // namespace game
