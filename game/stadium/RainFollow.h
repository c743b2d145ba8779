#pragma once
// Keeps the rain over the camera: the drops start in a box just ahead of it and fall straight
// down in world space, so moving the box leaves the drops already falling where they are.
#include "engine/core/Engine.h"

namespace game {

class RainFollow : public engine::Component {
 public:
  float ahead = 8;   // metres in front of the camera, where the box is centred
  float above = 6;   // metres above the camera
  void LateUpdate() override;
};

}  // namespace game
