#pragma once
// Turns an emoji or label towards the main camera once everything has moved this frame.
// emojiMesh is the renderer whose material the level controller swaps.
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class LookAtScript : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> emojiMesh;
  bool useLookAt = false;

  void LateUpdate() override;
};

}  // namespace game
