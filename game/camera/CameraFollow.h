#pragma once
// The gameplay camera: behind the ball on the line from the goal, aiming between ball and goal.
#include "engine/core/Engine.h"

namespace game {

class CameraFollow : public engine::Component {
 public:
  static inline engine::Ref<CameraFollow> Instance;

  engine::Ref<engine::GameObject> _ball;
  engine::Ref<engine::GameObject> _pole;
  engine::Ref<engine::GameObject> _cam;
  float distance = 5;
  float height = 3;
  float rotationSpeed = 5;
  float camFollowSpeed = 5;
  engine::Vec3 _lookDirection{0};
  float _currentYaw = 0, _currentPitch = 0;
  float yOffset = 1;
  bool stopCameraFollow = false;

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  void StopCameraFollow() { stopCameraFollow = true; }
  void ChangeCameraTarget();
};

}  // namespace game
