#pragma once
// Drives an opponent on the pitch: a field defender or the goalkeeper.
#include <string>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Label3D.h"

namespace game {

enum class EnemyType { fieldEnemy = 0, GKEnemy = 1 };

class EnemyController : public engine::Component {
 public:
  EnemyType _enemyType = EnemyType::fieldEnemy;
  engine::Ref<engine::Label3D> _enemyTextName;
  engine::Ref<engine::GameObject> _enemyRagdollObject;
  engine::Ref<engine::GameObject> _enemyChildObject;
  engine::Ref<engine::NavMeshAgent> _navAgent;
  bool _enemyInPlayMode = false;
  bool _enemyRunning = false;
  bool _stopped = false;

  void Awake() override;

  float explosionForce = 0, explosionRadius = 0;
  bool _gkDiveAttacked = false;
  bool _alreadyAttacked = false;
  float _gkDiveSpeed = 0;

  void EnemyPlayMode(bool check);
  // Goes limp after the given seconds: body parts to the knocked-down layer, free bodies with gravity.
  engine::Coroutine EnemyRagdollEffect(float _time);
  // Bowled over by the ball: body parts blown away from it.
  void ApplyExplosionEffect();
  void GKDiveAttack(engine::GameObject* goalDeterminePoint);
  void RagdollRigidboyEnableDisable(bool active);
  void RagdollLayerChange(const std::string& layer);
  void StopEnemy();
  void SetEnemySpeed(float speed);
  void SetEnemyName(const std::string& _name);
  engine::GameObject* getTextBody() const;
  engine::GameObject* getEnemyChildObject() const { return _enemyChildObject.get(); }
  const std::string& name() const;
};

}  // namespace game
