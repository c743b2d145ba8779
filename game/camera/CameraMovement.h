#pragma once
// A simpler rig that settles on a target with a fixed offset and rotation (for scenes and bound
// controls; the gameplay camera is CameraFollow).
#include "engine/core/Engine.h"

namespace game {

class CameraMovement : public engine::Component {
 public:
  static inline engine::Ref<CameraMovement> instance;
  engine::Ref<engine::GameObject> target;
  float smoothSpeed = 0.125f;
  engine::Vec3 offsetPos{0};
  engine::Quat offsetRot{1, 0, 0, 0};

  void Start() override { instance = this; }
  void LateUpdate() override;
  void CameraFollowToBall(engine::GameObject* football);
  void LoadScene();
};

}  // namespace game
