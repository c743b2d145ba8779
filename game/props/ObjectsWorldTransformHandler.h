#pragma once
// Trails the ball in world space after everything else has moved this frame. The approach is
// frame-rate dependent on purpose: at 30 fps or slower it sits on the ball.
#include "engine/core/Engine.h"

namespace game {

class ObjectsWorldTransformHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> lookAtPosition;  // authored but unused
  engine::Ref<engine::GameObject> _ball;
  engine::Vec3 _posOffset{0};  // authored but unused
  engine::Vec3 _rotOffset{0};  // authored but unused

  void LateUpdate() override;
};

}  // namespace game
