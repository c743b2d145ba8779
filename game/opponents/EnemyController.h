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

  void EnemyPlayMode(bool check);
  void StopEnemy();
  void SetEnemySpeed(float speed);
  void SetEnemyName(const std::string& _name);
  engine::GameObject* getTextBody() const;
  engine::GameObject* getEnemyChildObject() const { return _enemyChildObject.get(); }
  const std::string& name() const;
};

}  // namespace game
