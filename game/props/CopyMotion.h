#pragma once
// Keeps this limb turned exactly like another one (mirrored rigs share one animated limb).
#include "engine/core/Engine.h"

namespace game {

class CopyMotion : public engine::Component {
 public:
  engine::Ref<engine::GameObject> targetLimb;

  void Update() override;
};

}  // namespace game
